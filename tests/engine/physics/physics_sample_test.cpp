// The physics sample scene: balls bounce inside the room for good and the gate flashes when they cross it.

#include "physics_scene.hpp"
#include "samples/physics/PhysicsDemoFlash.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace physicstest {
namespace {

TEST(PhysicsSample, BallsStayInTheRoomAndCrossTheGate) {
  PhysicsScene s;
  s.world = std::make_unique<eng::World>(
      s.backend, eng::WorldConfig{.contentDir = SAMPLES_CONTENT_DIR, .dataDir = s.data.path()});
  ASSERT_TRUE(s.world->loadSceneNow("PhysicsSample"));
  for (int frame = 0; frame < 1500; ++frame) {
    s.frame();
    for (int i = 0; i < 6; ++i) {
      eng::Object& ball = *s.world->findByName("Ball" + std::to_string(i));
      const eng::Vec3 p = ball.position();
      ASSERT_LT(std::fabs(p.x), 4.0f) << ball.name() << " left the room at frame " << frame;
      ASSERT_LT(std::fabs(p.y), 7.5f) << ball.name() << " left the room at frame " << frame;
    }
  }
  EXPECT_GT(s.world->findByName("Gate")->getBehaviour<PhysicsDemoFlash>()->entries(), 3);
}

}  // namespace
}  // namespace physicstest
