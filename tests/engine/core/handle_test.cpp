/*
 * Checks that a handle to a component reads null once the component itself, or the object that
 * owns it, has been destroyed and a frame has run on a headless backend.
 */
#include "support/scratch.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <gtest/gtest.h>

namespace {

class HandleProbe : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<HandleProbe>&) {}
};
ENGINE_REGISTER_TYPE(HandleProbe);

TEST(Handle, ReadsNullOnceItsComponentOrObjectIsDestroyed) {
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = {}, .dataDir = testsupport::testFolder()});
  eng::Object& a = world.createObject("A");
  eng::Object& b = world.createObject("B");
  eng::Handle<HandleProbe> onA(&a.addComponent<HandleProbe>());
  eng::Handle<HandleProbe> onB(&b.addComponent<HandleProbe>());
  EXPECT_EQ(onA.get(), a.getBehaviour<HandleProbe>());
  // The two routes to destruction share one frame: A loses only its component, B goes as a whole.
  world.destroy(*a.getBehaviour<HandleProbe>());
  world.destroy(b);
  eng::runFrame(backend, world);
  EXPECT_FALSE(onA);
  EXPECT_FALSE(onB);
  EXPECT_FALSE(eng::Handle<HandleProbe>(nullptr));
}

}  // namespace
