// The area effector pushing the dynamic bodies inside it.

#include "engine/physics/area_effector.hpp"

#include "physics_scene.hpp"

#include <gtest/gtest.h>

namespace physicstest {
namespace {

// Each row sets the effector's angle and the object's rotation, then compares the ball's velocity
// with a computed one. With useGlobalAngle the rotation is ignored; otherwise the two angles add
// up, as in 45 + 135 = 180 degrees, which points along (-1, 0).
TEST(AreaEffector, PushesDynamicBodiesInsideOncePerStep) {
  struct Row {
    const char* name;
    float angle, rotation;
    bool global;
    eng::Vec2 direction;
  };
  const Row rows[] = {
      {"world frame", 90, 0, true, {0, 1}},
      {"world frame ignores the object's turn", 0, 90, true, {1, 0}},
      {"local frame turns with the object", 0, 90, false, {0, 1}},
      {"local frame, both", 45, 135, false, {-1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PhysicsScene s;
    ASSERT_TRUE(s.world->loadSceneNow("PhysicsWind"));
    eng::Object& wind = *s.world->findByName("Wind");
    auto& effector = *wind.getBehaviour<eng::AreaEffector>();
    effector.forceAngle = row.angle;
    effector.useGlobalAngle = row.global;
    wind.setRotation(row.rotation);
    eng::Body& ball = *s.world->findByName("Ball")->getBehaviour<eng::Body>();
    const int n = 10;
    s.frames(n);
    // Overlaps are known after the first step; the ball (mass 2, two colliders) is pushed once a step.
    const eng::Vec2 expected = row.direction * ((n - 1) * 10.0f / 2.0f * kDt);
    // With n = 10 there are 9 pushes of 10 / 2 * kDt each, so the speed is 45 * kDt.
    EXPECT_NEAR(ball.velocity().x, expected.x, 1e-4f);
    EXPECT_NEAR(ball.velocity().y, expected.y, 1e-4f);
    // No tolerance here: these two bodies must not be pushed even once.
    EXPECT_EQ(s.world->findByName("Outside")->getBehaviour<eng::Body>()->velocity(), (eng::Vec2{0, 0}));
    EXPECT_EQ(s.world->findByName("Frozen")->getBehaviour<eng::Body>()->velocity(), (eng::Vec2{0, 0}));
  }
}

TEST(AreaEffector, MagnitudeZeroStopsThePush) {
  PhysicsScene s;
  ASSERT_TRUE(s.world->loadSceneNow("PhysicsWind"));
  eng::Body& ball = *s.world->findByName("Ball")->getBehaviour<eng::Body>();
  auto& effector = *s.world->findByName("Wind")->getBehaviour<eng::AreaEffector>();
  s.frames(5);
  const eng::Vec2 pushed = ball.velocity();
  EXPECT_GT(pushed.x, 0);
  effector.forceMagnitude = 0;
  s.frames(5);
  // Exact equality holds only if nothing else, such as drag, changes the ball's velocity in this
  // scene.
  EXPECT_EQ(ball.velocity(), pushed);
  effector.forceMagnitude = -10;  // pushes the other way
  s.frames(5);
  // The overlap is already known, so all five steps push and none is lost to finding it: the
  // change is -25 * kDt.
  EXPECT_NEAR(ball.velocity().x, pushed.x - 5 * 10.0f / 2.0f * kDt, 1e-4f);
  // A disabled effector pushes nothing.
  effector.setEnabled(false);
  const eng::Vec2 before = ball.velocity();
  s.frames(5);
  EXPECT_EQ(ball.velocity(), before);
}

TEST(AreaEffector, BodiesThatLeaveAreNoLongerPushed) {
  PhysicsScene s;
  ASSERT_TRUE(s.world->loadSceneNow("PhysicsWind"));
  eng::Object& ball = *s.world->findByName("Ball");
  s.frames(3);
  ball.setPosition({30, 0});
  // The body jumps but keeps its velocity. These steps let the simulation see that the overlap has
  // ended before the reference velocity is read.
  s.frames(2);
  const eng::Vec2 v = ball.getBehaviour<eng::Body>()->velocity();
  s.frames(5);
  EXPECT_EQ(ball.getBehaviour<eng::Body>()->velocity(), v);
}

}  // namespace
}  // namespace physicstest
