#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <gtest/gtest.h>

namespace {

class Probe : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Probe>&) {}
};
ENGINE_REGISTER_TYPE(Probe);

TEST(Handle, ReadsNullOnceItsComponentOrObjectIsDestroyed) {
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = {}, .dataDir = testing::TempDir() + "/handle"});
  eng::Object& a = world.createObject("A");
  eng::Object& b = world.createObject("B");
  eng::Handle<Probe> onA(&a.addComponent<Probe>());
  eng::Handle<Probe> onB(&b.addComponent<Probe>());
  EXPECT_EQ(onA.get(), a.getBehaviour<Probe>());
  world.destroy(*a.getBehaviour<Probe>());
  world.destroy(b);
  world.frame();
  EXPECT_FALSE(onA);
  EXPECT_FALSE(onB);
  EXPECT_FALSE(eng::Handle<Probe>(nullptr));
}

}  // namespace
