// Forces, drag, gravity and the speed cap; bodies following transforms set by scripts; determinism.

#include "physics_scene.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace physicstest {
namespace {

TEST(Body, SpeedAfterOneStepOfAForce) {
  struct Row {
    const char* name;
    Kind kind;
    float mass, drag, gravityScale;
    eng::Vec2 gravity, v0, force;
    eng::Vec2 expected;
  };
  // v' = (v + (F / m + g * gravityScale) * dt) / (1 + dt * drag)
  const Row rows[] = {
      {"push from rest", Kind::Dynamic, 1, 0, 1, {}, {}, {50, 0}, {50 * kDt, 0}},
      {"heavier", Kind::Dynamic, 4, 0, 1, {}, {}, {0, 600}, {0, 600 / 4.0f * kDt}},
      {"on top of a velocity", Kind::Dynamic, 2, 0, 1, {}, {1, -1}, {-10, 10}, {1 - 5 * kDt, -1 + 5 * kDt}},
      {"with drag", Kind::Dynamic, 1, 3, 1, {}, {2, 0}, {50, 0}, {(2 + 50 * kDt) / (1 + 3 * kDt), 0}},
      {"gravity scaled", Kind::Dynamic, 1, 0, 2, {0, -10}, {}, {}, {0, -20 * kDt}},
      {"capped at 2 units per step", Kind::Dynamic, 1, 0, 1, {}, {}, {1e6f, 0}, {2 / kDt, 0}},
      {"kinematic ignores forces and gravity", Kind::Kinematic, 1, 0, 1, {0, -10}, {1, 0}, {50, 0}, {1, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PhysicsScene s;
    s.physics().setGravity(row.gravity);
    eng::Object& o = s.circle("Ball", {0, 0}, row.kind, false);
    eng::Body& b = PhysicsScene::body(o);
    b.setMass(row.mass);
    b.setLinearDrag(row.drag);
    b.setGravityScale(row.gravityScale);
    b.setVelocity(row.v0);
    b.addForce(row.force);
    s.frame();
    EXPECT_NEAR(b.velocity().x, row.expected.x, 1e-4f);
    EXPECT_NEAR(b.velocity().y, row.expected.y, 1e-4f);
    // The force lasted one step only.
    s.frame();
    if (row.gravity == eng::Vec2{} && row.drag == 0) {
      EXPECT_NEAR(b.velocity().x, row.expected.x, 1e-4f);
      EXPECT_NEAR(b.velocity().y, row.expected.y, 1e-4f);
    }
  }
}

TEST(Body, MassIsTheFieldWhateverTheShapes) {
  PhysicsScene s;
  eng::Object& big = s.circle("Big", {0, 0}, Kind::Dynamic, false, 3.0f);
  eng::Object& small = s.box("Small", {10, 0}, Kind::Dynamic, false, {0.1f, 0.1f});
  eng::Object& child = s.world->createObject("Extra", &small);
  child.setLocalPosition({0.5f, 0, 0});
  child.addComponent<eng::CircleCollider>().setTrigger(true);  // a trigger adds no mass
  for (eng::Object* o : {&big, &small}) {
    PhysicsScene::body(*o).setMass(2);
    PhysicsScene::body(*o).addForce({10, 0});
  }
  s.frame();
  EXPECT_NEAR(PhysicsScene::body(big).velocity().x, 5 * kDt, 1e-5f);
  EXPECT_NEAR(PhysicsScene::body(small).velocity().x, 5 * kDt, 1e-5f);
  EXPECT_NEAR(PhysicsScene::body(small).angularVelocity(), 0, 1e-4f);
}

TEST(Body, WritesItsPoseToTheObject) {
  PhysicsScene s;
  eng::Object& o = s.circle("Ball", {1, 2}, Kind::Dynamic, false);
  o.setLocalPosition({1, 2, 5});
  PhysicsScene::body(o).setVelocity({3, 0});
  PhysicsScene::body(o).setAngularDrag(0);
  PhysicsScene::body(o).setAngularVelocity(90);
  s.frames(10);
  EXPECT_NEAR(o.position().x, 1 + 3 * 10 * kDt, 1e-4f);
  EXPECT_NEAR(o.position().y, 2, 1e-5f);
  EXPECT_EQ(o.position().z, 5);  // depth is the object's own
  EXPECT_NEAR(o.rotation(), 90 * 10 * kDt, 1e-3f);
}

TEST(Body, FollowsTransformsSetByScripts) {
  PhysicsScene s;
  eng::Object& o = s.circle("Ball", {0, 0}, Kind::Dynamic, false);
  PhysicsScene::body(o).setVelocity({1, 0});
  s.frame();
  o.setPosition({5, 5});
  o.setRotation(30);
  s.frame();
  // A dynamic body jumps there and keeps its velocity.
  EXPECT_NEAR(o.position().x, 5 + kDt, 1e-4f);
  EXPECT_NEAR(o.position().y, 5, 1e-4f);
  EXPECT_NEAR(o.rotation(), 30, 1e-3f);
  EXPECT_NEAR(PhysicsScene::body(o).velocity().x, 1, 1e-5f);

  // Moving a parent moves the body with it.
  eng::Object& holder = s.world->createObject("Holder");
  eng::Object& inner = s.circle("Inner", {0, 0}, Kind::Dynamic, false);
  inner.setParent(&holder, true);
  s.frame();
  holder.setPosition({0, -8});
  s.frame();
  EXPECT_NEAR(inner.position().y, -8, 1e-4f);

  // A body that left the simulation and joined again still follows; moves made while it was out
  // are where it joins.
  PhysicsScene::body(o).setEnabled(false);
  o.setPosition({-3, 0});
  PhysicsScene::body(o).setEnabled(true);
  s.frame();
  o.setPosition({-3, 4});
  s.frame();
  EXPECT_NEAR(o.position().y, 4, 1e-4f);
  EXPECT_NEAR(o.position().x, -3 + kDt, 1e-4f);
}

// A kinematic box moved by setting its position each step pushes a dynamic ball ahead of it.
TEST(Body, KinematicMovedByTransformPushesDynamicBodies) {
  PhysicsScene s;
  eng::Object& pusher = s.box("Pusher", {0, 0}, Kind::Kinematic, false, {1, 2});
  eng::Object& ball = s.circle("Ball", {1.2f, 0}, Kind::Dynamic, false);
  const float step = 0.05f;
  for (int i = 1; i <= 60; ++i) {
    pusher.setPosition({i * step, 0});
    s.frame();
    // The script's position stands; the body does not overwrite it.
    ASSERT_FLOAT_EQ(pusher.position().x, i * step);
    // The ball is never left overlapping the box by more than the contact slop.
    ASSERT_GE(ball.position().x - pusher.position().x, 0.5f + 0.5f - 0.02f) << "step " << i;
  }
  EXPECT_GT(ball.position().x, 1.2f + 1.0f);
  EXPECT_GT(PhysicsScene::body(ball).velocity().x, 0.5f * step / kDt);
  EXPECT_EQ(PhysicsScene::probe(ball).events, std::vector<std::string>{"contact:Pusher"});
  // The pusher's own velocity is still its own (zero) once the scripted move is done.
  EXPECT_EQ(PhysicsScene::body(pusher).velocity(), (eng::Vec2{0, 0}));
}

TEST(Body, KinematicJumpsWhenMovedFar) {
  PhysicsScene s;
  eng::Object& o = s.box("Block", {0, 0}, Kind::Kinematic, false);
  s.frame();
  o.setPosition({40, 0});
  s.frame();
  EXPECT_EQ(o.position().x, 40);
  s.frame();
  EXPECT_NEAR(o.position().x, 40, 1e-5f);
}

TEST(Body, ACopyJoinsOnItsOwn) {
  PhysicsScene s;
  eng::Object& shot = s.circle("Shot", {0, 0}, Kind::Dynamic, true);
  PhysicsScene::body(shot).setVelocity({1, 0});
  s.frame();
  eng::Object* copy = s.world->instantiate(shot, {0, 5});
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(s.physics().bodyCount(), 2);
  EXPECT_EQ(s.physics().colliderCount(), 2);
  PhysicsScene::body(*copy).addForce({0, 50});
  s.frame();
  EXPECT_NEAR(copy->position().y, 5 + 50 * kDt * kDt, 1e-4f);
  EXPECT_NEAR(PhysicsScene::body(shot).velocity().y, 0, 1e-6f);
  copy->destroy();
  s.frame();
  EXPECT_EQ(s.physics().bodyCount(), 1);
}

// Sixteen balls knocking about in a walled box, run twice: the final poses agree to the bit.
TEST(Body, SameInputsSameResults) {
  auto run = [] {
    PhysicsScene s;
    s.box("Floor", {0, -5}, Kind::Static, false, {12, 1});
    s.box("Roof", {0, 5}, Kind::Static, false, {12, 1});
    s.box("Left", {-6, 0}, Kind::Static, false, {1, 12});
    s.box("Right", {6, 0}, Kind::Static, false, {1, 12});
    std::vector<eng::Object*> balls;
    for (int i = 0; i < 16; ++i) {
      eng::Object& b = s.circle("Ball" + std::to_string(i), {-4.0f + (i % 4) * 2.0f, -3.0f + (i / 4) * 2.0f},
                                Kind::Dynamic, false, 0.4f);
      b.getBehaviour<eng::Collider>()->setBounciness(0.8f);
      PhysicsScene::body(b).setVelocity(eng::Vec2::fromAngle(i * 47.0f) * 6.0f);
      balls.push_back(&b);
    }
    s.frames(300);
    std::vector<float> out;
    for (eng::Object* b : balls) {
      out.push_back(b->position().x);
      out.push_back(b->position().y);
      out.push_back(b->rotation());
    }
    return out;
  };
  const std::vector<float> first = run(), second = run();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
}

TEST(Body, BadValuesAreReportedAndReplaced) {
  PhysicsScene s;
  s.log.expectError("/Ball, component Body, field \"mass\": expected a number above 0, got -2; using 1");
  s.log.expectError("/Ball, component Body, field \"linearDrag\"");
  s.log.expectError("/Ball, Body: force");
  eng::Object& o = s.circle("Ball", {0, 0}, Kind::Dynamic, false);
  eng::Body& b = PhysicsScene::body(o);
  b.setMass(-2);
  b.setLinearDrag(-1);
  b.addForce({std::nanf(""), 0});
  b.addForce({10, 0});
  s.frames(3);
  EXPECT_NEAR(b.velocity().x, 10 * kDt, 1e-5f);
  EXPECT_EQ(s.log.errors().size(), 3u);  // each reported once, not every step
}

// A small ball at 90 units per second (1.8 units per step) towards a wall 0.1 thick: discrete
// collision looks only where each step leaves the ball and misses the wall; continuous collision
// stops it there. Box2D switches continuous collision for the whole world, so a discrete body in a
// world where some body asks for it is swept too, and the world is discrete again once no body asks.
TEST(Body, ContinuousCollisionStopsWhatDiscreteLetsThrough) {
  struct Row {
    const char* name;
    bool continuous;       // the ball asks for continuous collision
    bool otherContinuous;  // an idle body far away asks for it
    bool otherLeaves;      // ... and leaves the simulation before the throw
    bool stopped;
  };
  const Row rows[] = {
      {"discrete", false, false, false, false},
      {"continuous", true, false, false, true},
      {"discrete while another body asks", false, true, false, true},
      {"discrete once the other body left", false, true, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PhysicsScene s;
    eng::Object& wall = s.box("Wall", {3, 0}, Kind::Static, false, {0.1f, 4});
    eng::Object& other = s.circle("Other", {0, 50}, Kind::Dynamic, false);
    PhysicsScene::body(other).setCollisionDetection(row.otherContinuous ? eng::CollisionDetection::Continuous
                                                                        : eng::CollisionDetection::Discrete);
    eng::Object& ball = s.circle("Ball", {0.05f, 0}, Kind::Dynamic, false, 0.05f);
    eng::Body& b = PhysicsScene::body(ball);
    b.setLinearDrag(0);
    b.setCollisionDetection(row.continuous ? eng::CollisionDetection::Continuous
                                           : eng::CollisionDetection::Discrete);
    s.frames(1);
    if (row.otherLeaves) PhysicsScene::body(other).setEnabled(false);
    b.setVelocity({90, 0});
    s.frames(4);
    EXPECT_EQ(ball.position().x < 3, row.stopped) << "x = " << ball.position().x;
    EXPECT_EQ(!PhysicsScene::probe(wall).events.empty(), row.stopped);
  }
}

}  // namespace
}  // namespace physicstest
