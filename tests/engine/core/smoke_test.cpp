/*
 * Loads the Sample scene into a headless world, runs one frame and finds its Root object.
 */
#include <gtest/gtest.h>
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
TEST(Smoke, Loads) {
  eng::HeadlessBackend b;
  eng::World w(b, {.contentDir = {}, .dataDir = testing::TempDir() + "/smoke"});
  EXPECT_TRUE(w.loadSceneNow("Sample"));
  w.frame();
  EXPECT_NE(w.findByName("Root"), nullptr);
}
