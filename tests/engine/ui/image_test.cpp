/*
 * Building a scene whose Image has a point count out of range must give an error naming the object
 * path, component, field and accepted range.
 */
#include "engine/ui/image.hpp"

#include "tests/engine/ui/ui_world.hpp"

#include "engine/content/scene_file.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ImageContent, OutOfRangeShapeValuesStopTheLoadNamingTheField) {
  uitest::UiWorld w;
  eng::SceneFile file(w.world);
  std::string error;
  file.buildScene("UiBadValue", error);
  EXPECT_NE(error.find("/Ui/Badge, component Image, field \"points\": expected 3 to 64 points or sides"),
            std::string::npos)
      << error;
}

}  // namespace
