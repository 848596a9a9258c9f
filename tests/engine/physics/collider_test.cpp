// Shapes that follow scale and transform, in place; bad shape values.

#include "physics_scene.hpp"

#include "engine/core/registry.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace physicstest {
namespace {

using Events = std::vector<std::string>;

// A plate whose vertical scale grows every step, as the game's closing plates do, with a trigger zone
// below it that grows with it: a ball resting above is met once and lifted, a ball sitting in the
// zone enters it once.
TEST(Collider, PlateScaledEveryStep) {
  PhysicsScene s;
  ASSERT_TRUE(s.world->loadSceneNow("PhysicsPlate"));
  eng::Object& plate = *s.world->findByName("Plate");
  eng::Object& ball = *s.world->findByName("Ball");
  for (int i = 1; i <= 80; ++i) {
    plate.setLocalScale({1, 1 + 0.01f * i, 1});
    s.frame();
  }
  s.frames(10);
  const float top = 0.5f * plate.lossyScale().y;
  EXPECT_GT(ball.position().y - 0.5f, top - 0.05f);
  EXPECT_LT(ball.position().y - 0.5f, top + 0.01f);
  EXPECT_EQ(PhysicsScene::probe(ball).events, Events{"contact:Plate"});
  EXPECT_EQ(PhysicsScene::probe(plate).events, Events{"contact:Ball"});
  EXPECT_EQ(PhysicsScene::probe(*s.world->findByName("Sitter")).events, Events{"trigger:Zone"});
  EXPECT_EQ(PhysicsScene::probe(*s.world->findByName("Zone")).events, Events{"trigger:Sitter"});
}

// A static collider moved by its script reaches what it is moved onto, and a turned one too.
TEST(Collider, StaticCollidersFollowTheirTransform) {
  PhysicsScene s;
  eng::Object& bar = s.box("Bar", {0, 5}, Kind::Static, true, {6, 0.2f});
  eng::Object& ball = s.circle("Ball", {0, 0}, Kind::Dynamic, false);
  eng::Object& other = s.circle("Other", {-8, 2.5f}, Kind::Dynamic, false);
  s.frames(2);
  bar.setPosition({0, 0.3f});
  s.frames(2);
  EXPECT_EQ(PhysicsScene::probe(ball).events, Events{"trigger:Bar"});
  // A quarter turn about (-8, 0) makes the bar stand up through the other ball.
  bar.setPosition({-8, 0});
  bar.setRotation(90);
  s.frames(2);
  EXPECT_EQ(PhysicsScene::probe(other).events, Events{"trigger:Bar"});
}

// The box the simulation holds around a shape follows scale, rotation and the body carrying it,
// also for a collider on a child of the body's object when only the body's object changed; a
// collider out of the simulation has none.
TEST(Collider, ShapeBoundsFollowWhatTheShapeBecame) {
  PhysicsScene s;
  eng::Object& cart = s.box("Cart", {2, 1}, Kind::Kinematic, false, {2, 1});
  eng::Object& wheel = s.circle("Wheel", {0, 0}, Kind::Static, false, 0.25f);
  wheel.setParent(&cart, false);
  wheel.setLocalPosition({1, -0.5f, 0});
  s.frames(1);
  auto bounds = [&s](eng::Object& o) {
    eng::Vec2 lo{}, hi{};
    EXPECT_TRUE(s.physics().shapeBounds(*o.getBehaviour<eng::Collider>(), lo, hi));
    return std::pair{lo, hi};
  };
  auto expectBox = [](std::pair<eng::Vec2, eng::Vec2> got, eng::Vec2 lo, eng::Vec2 hi) {
    EXPECT_NEAR(got.first.x, lo.x, 1e-4f);
    EXPECT_NEAR(got.first.y, lo.y, 1e-4f);
    EXPECT_NEAR(got.second.x, hi.x, 1e-4f);
    EXPECT_NEAR(got.second.y, hi.y, 1e-4f);
  };
  expectBox(bounds(cart), {1, 0.5f}, {3, 1.5f});
  expectBox(bounds(wheel), {2.75f, 0.25f}, {3.25f, 0.75f});
  cart.setLocalScale({1, 3, 1});
  cart.setRotation(90);
  s.frames(1);
  // Turned a quarter: the three-unit height now lies along x; the wheel went with the cart, and its
  // radius grew with the larger scale.
  expectBox(bounds(cart), {0.5f, 0}, {3.5f, 2});
  expectBox(bounds(wheel), {2.75f, 1.25f}, {4.25f, 2.75f});
  cart.getBehaviour<eng::Collider>()->setEnabled(false);
  eng::Vec2 lo{}, hi{};
  EXPECT_FALSE(s.physics().shapeBounds(*cart.getBehaviour<eng::Collider>(), lo, hi));
}

// A body's moves carry the colliders below its object as they are; whatever changes between such a
// collider and the body (its own offset, a turn of an object between them, the body's scale) still
// reshapes it, while the body goes on moving.
TEST(Collider, ACarriedColliderFollowsWhatChangesBetweenItAndItsBody) {
  PhysicsScene s;
  eng::Object& cart = s.box("Cart", {2, 1}, Kind::Kinematic, false, {2, 1});
  eng::Object& axle = s.world->createObject("Axle");
  axle.setParent(&cart, false);
  axle.setLocalPosition({1, 0, 0});
  eng::Object& wheel = s.circle("Wheel", {0, 0}, Kind::Static, false, 0.25f);
  wheel.setParent(&axle, false);
  wheel.setLocalPosition({0, -0.5f, 0});
  auto expectCircle = [&](eng::Vec2 centre, float radius) {
    eng::Vec2 lo{}, hi{};
    ASSERT_TRUE(s.physics().shapeBounds(*wheel.getBehaviour<eng::Collider>(), lo, hi));
    EXPECT_NEAR(0.5f * (lo.x + hi.x), centre.x, 1e-4f);
    EXPECT_NEAR(0.5f * (lo.y + hi.y), centre.y, 1e-4f);
    EXPECT_NEAR(0.5f * (hi.x - lo.x), radius, 1e-4f);
  };
  for (float x = 2.5f; x <= 5; x += 0.5f) {
    cart.setPosition({x, 1});
    s.frames(1);
  }
  expectCircle({6, 0.5f}, 0.25f);
  wheel.setLocalPosition({0.5f, -0.5f, 0});
  cart.setPosition({6, 1});
  s.frames(1);
  expectCircle({7.5f, 0.5f}, 0.25f);
  axle.setLocalRotation(90);  // the wheel's offset (0.5, -0.5) turns to (0.5, 0.5)
  s.frames(1);
  expectCircle({7.5f, 1.5f}, 0.25f);
  cart.setLocalScale({2, 2, 1});
  s.frames(1);
  expectCircle({9, 2}, 0.5f);
  cart.setPosition({7, 1});
  s.frames(1);
  expectCircle({10, 2}, 0.5f);
}

// A static shape that changes in place leaves the broad-phase alone only while its box stays inside
// the fat box the broad-phase keeps for it. Here the plate shrinks far enough that the broad-phase
// takes a much smaller fat box, then grows past that one: a ball that arrived meanwhile, overlapping
// only the grown plate, is met.
TEST(Collider, AStaticShapeGrowingPastItsShrunkenFatBoxMeetsWhatItReaches) {
  PhysicsScene s;
  eng::Object& plate = s.box("Plate", {0, 0}, Kind::Static, true, {1, 1});
  plate.setLocalScale({1, 10, 1});
  s.frames(1);
  plate.setLocalScale({1, 0.2f, 1});
  s.frames(1);
  eng::Object& ball = s.circle("Ball", {0, 3.5f}, Kind::Dynamic, false);
  PhysicsScene::body(ball).setGravityScale(0);
  s.frames(2);
  EXPECT_TRUE(PhysicsScene::probe(ball).events.empty());
  plate.setLocalScale({1, 7, 1});  // its top from 0.1 to 3.5, into the ball, within the first fat box
  s.frames(2);
  EXPECT_EQ(PhysicsScene::probe(ball).events, Events{"trigger:Plate"});
}

// A static shape moved and turned a little at a time stays in the broad-phase's fat box for a few
// steps and is then placed anew: at every step its box is where its object stands, and a ball in its
// way is entered once, by the time the bar's centre has reached it.
TEST(Collider, AStaticShapeMovedALittleEveryStepIsWhereItsObjectIs) {
  for (const float turn : {0.0f, 30.0f, 90.0f}) {
    SCOPED_TRACE(turn);
    PhysicsScene s;
    eng::Object& bar = s.box("Bar", {0, 0}, Kind::Static, true, {2, 0.2f});
    bar.setRotation(turn);
    eng::Object& ball = s.circle("Ball", {0, 3}, Kind::Dynamic, false, 0.25f);
    PhysicsScene::body(ball).setGravityScale(0);
    s.frames(1);
    for (int i = 1; i <= 70; ++i) {
      const float y = 0.05f * static_cast<float>(i), degrees = turn + 0.5f * static_cast<float>(i);
      bar.setPosition({0, y});
      bar.setRotation(degrees);
      s.frames(1);
      const eng::Vec2 along = eng::Vec2::fromAngle(degrees), across = eng::Vec2::fromAngle(degrees + 90);
      const float halfX = std::fabs(along.x) + 0.1f * std::fabs(across.x);
      const float halfY = std::fabs(along.y) + 0.1f * std::fabs(across.y);
      eng::Vec2 lo{}, hi{};
      ASSERT_TRUE(s.physics().shapeBounds(*bar.getBehaviour<eng::Collider>(), lo, hi));
      EXPECT_NEAR(lo.x, -halfX, 1e-4f) << "step " << i;
      EXPECT_NEAR(hi.x, halfX, 1e-4f) << "step " << i;
      EXPECT_NEAR(lo.y, y - halfY, 1e-4f) << "step " << i;
      EXPECT_NEAR(hi.y, y + halfY, 1e-4f) << "step " << i;
      if (y + halfY < 2.7f) {
        EXPECT_TRUE(PhysicsScene::probe(ball).events.empty()) << "step " << i;
      }
      if (y >= 3) {
        EXPECT_EQ(PhysicsScene::probe(ball).events, Events{"trigger:Bar"}) << "step " << i;
      }
    }
  }
}

// Static colliders hear of their object's moves: two on one object (the second is looked at every
// step instead), before a body joins the object, while it is there and after it has left.
TEST(Collider, StaticCollidersFollowTheirObjectAcrossABodyJoiningAndLeaving) {
  PhysicsScene s;
  eng::Object& o = s.box("Both", {0, 0}, Kind::Static, false, {2, 2});
  o.addComponent<eng::CircleCollider>().setRadius(0.5f);
  auto centres = [&s, &o] {
    std::vector<eng::Vec2> out;
    for (const eng::Collider* c : o.getBehaviours<eng::Collider>()) {
      eng::Vec2 lo{}, hi{};
      EXPECT_TRUE(s.physics().shapeBounds(*c, lo, hi));
      out.push_back(0.5f * (lo + hi));
    }
    return out;
  };
  auto expectAt = [&](eng::Vec2 at, const char* when) {
    for (const eng::Vec2 c : centres()) {
      EXPECT_NEAR(c.x, at.x, 1e-4f) << when;
      EXPECT_NEAR(c.y, at.y, 1e-4f) << when;
    }
  };
  s.frames(1);
  o.setPosition({3, 1});
  s.frames(1);
  expectAt({3, 1}, "static");
  auto& body = o.addComponent<eng::Body>();
  body.setBodyType(eng::BodyType::Kinematic);
  s.frames(1);
  o.setPosition({3, 2});
  s.frames(1);
  expectAt({3, 2}, "on the body");
  s.world->destroy(body);
  s.frames(1);
  o.setPosition({-4, 2});
  s.frames(1);
  expectAt({-4, 2}, "static again");
}

// Static colliders heard moving and then switched off before the step (their slot taken at once by
// a new collider), or switched off and on again as blinking blocks are: each that is on stands where
// its object is, and the one switched off is out of the world.
TEST(Collider, ColliderMovedThenSwitchedOffOrBackOnBeforeTheStep) {
  PhysicsScene s;
  eng::Object& gone = s.box("Gone", {0, 0}, Kind::Static, false);
  eng::Object& blink = s.box("Blink", {5, 0}, Kind::Static, false);
  s.frames(1);
  gone.setPosition({1, 0});
  gone.getBehaviour<eng::Collider>()->setEnabled(false);  // its slot goes to the next collider
  eng::Object& late = s.box("Late", {-5, 0}, Kind::Static, false);
  eng::Object& off = s.box("Off", {0, 5}, Kind::Static, false);
  s.frames(1);
  off.setPosition({0, 6});
  off.getBehaviour<eng::Collider>()->setEnabled(false);  // its slot stays free
  blink.setPosition({6, 0});
  blink.getBehaviour<eng::Collider>()->setEnabled(false);
  blink.getBehaviour<eng::Collider>()->setEnabled(true);
  s.frames(1);
  auto centre = [&s](eng::Object& o) {
    eng::Vec2 lo{}, hi{};
    EXPECT_TRUE(s.physics().shapeBounds(*o.getBehaviour<eng::Collider>(), lo, hi)) << o.name();
    return 0.5f * (lo + hi);
  };
  eng::Vec2 lo{}, hi{};
  EXPECT_FALSE(s.physics().shapeBounds(*gone.getBehaviour<eng::Collider>(), lo, hi));
  EXPECT_FALSE(s.physics().shapeBounds(*off.getBehaviour<eng::Collider>(), lo, hi));
  EXPECT_NEAR(centre(blink).x, 6, 1e-4f);
  EXPECT_NEAR(centre(late).x, -5, 1e-4f);
  late.setPosition({-5, 2});
  blink.setPosition({6, 3});
  s.frames(1);
  EXPECT_NEAR(centre(late).y, 2, 1e-4f);
  EXPECT_NEAR(centre(blink).y, 3, 1e-4f);
}

TEST(Collider, ZeroAndNegativeScalesAreSurvived) {
  PhysicsScene s;
  eng::Object& block = s.box("Block", {0, 0}, Kind::Dynamic, false);
  eng::Object& ball = s.circle("Ball", {0, 1.2f}, Kind::Dynamic, true);
  s.frames(1);
  for (float scale : {0.0f, -1.0f, 0.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    block.setLocalScale({scale, scale, 1});
    s.frames(2);
  }
  // Mirrored or not, the block grew to three units and reached the ball.
  EXPECT_EQ(PhysicsScene::probe(ball).events, Events{"trigger:Block"});
}

// Values written by scripts are checked before Box2D sees them: reported once, and replaced.
TEST(Collider, BadValuesFromScriptsAreReportedOnce) {
  PhysicsScene s;
  s.log.expectError("/Coin, component Body, field \"bodyType\": expected Dynamic or Kinematic, got 3");
  s.log.expectError("/Coin, component CircleCollider, field \"radius\": expected a number above 0, got -1");
  s.log.expectError(
      "/Crate, component BoxCollider, field \"size\": expected a width and a height above 0, got [2, 0]; "
      "using [2, 1]");
  s.log.expectError(
      "/Crate, component BoxCollider, field \"bounciness\": expected a number from 0 to 1, got 4");
  eng::Object& coin = s.circle("Coin", {0, 0}, Kind::Dynamic, false);
  eng::Object& crate = s.box("Crate", {3, 0}, Kind::Static, false);
  // A choice out of range comes only through the field list (animation keys write whole numbers).
  eng::Body& body = PhysicsScene::body(coin);
  const eng::FieldInfo* bodyType = eng::Registry::instance().find("Body")->field("bodyType");
  ASSERT_TRUE(bodyType->write(body, 3));
  bodyType->changed(body);
  coin.getBehaviour<eng::CircleCollider>()->setRadius(-1);
  crate.getBehaviour<eng::BoxCollider>()->setSize({2, 0});
  crate.getBehaviour<eng::BoxCollider>()->setBounciness(4);
  s.frames(5);
  EXPECT_EQ(s.log.errors().size(), 4u);
  EXPECT_EQ(s.physics().colliderCount(), 2);
}

// Out-of-range values in content stop the load, naming the file, the object, the component and the field.
TEST(Collider, BadContentStopsTheLoad) {
  struct Row {
    const char* scene;
    const char* expected;
  };
  const Row rows[] = {
      {"PhysicsBadBodyType", "/Coin, component Body, field \"bodyType\""},
      {"PhysicsBadRadius", "/Coin, component CircleCollider, field \"radius\": expected a number above 0"},
      {"PhysicsBadMass", "/Crate, component Body, field \"mass\": expected a number above 0"},
      {"PhysicsBadBounciness",
       "/Wall, component BoxCollider, field \"bounciness\": expected a number from 0 to 1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scene);
    PhysicsScene s;
    s.log.expectError(row.scene);
    EXPECT_FALSE(s.world->loadSceneNow(row.scene));
    ASSERT_EQ(s.log.errors().size(), 1u);
    EXPECT_NE(s.log.errors()[0].find(std::string(row.scene) + ".json"), std::string::npos)
        << s.log.errors()[0];
    EXPECT_NE(s.log.errors()[0].find(row.expected), std::string::npos) << s.log.errors()[0];
  }
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

// Reparenting a collider (or one of its ancestors) under a body attaches it to that body: the body
// then stops at a wall that only the collider can reach, and hears of the contact.
TEST(Collider, ReparentedUnderABodyJoinsIt) {
  struct Row {
    const char* name;
    bool moveAncestor;
  };
  for (const Row row : {Row{"the collider's object", false}, Row{"an ancestor", true}}) {
    SCOPED_TRACE(row.name);
    PhysicsScene s;
    eng::Object& ship = s.world->createObject("Ship");
    ship.addComponent<PhysicsProbe>();
    ship.addComponent<eng::Body>();
    eng::Object& holder = s.world->createObject("Holder");
    eng::Object& rack = s.world->createObject("Rack", &holder);
    eng::Object& hull = s.box("Hull", {3, 0}, Kind::Static, false);
    hull.setParent(&rack, true);
    s.box("Wall", {6, 0}, Kind::Static, false, {1, 10});
    s.frames(2);
    EXPECT_EQ(hull.getBehaviour<eng::Collider>()->attachedBody(), nullptr);
    if (row.moveAncestor)
      holder.setParent(&ship, true);
    else
      hull.setParent(&ship, true);
    EXPECT_EQ(hull.getBehaviour<eng::Collider>()->attachedBody(), ship.getBehaviour<eng::Body>());
    ship.getBehaviour<eng::Body>()->setVelocity({5, 0});
    s.frames(60);
    EXPECT_EQ(PhysicsScene::probe(ship).events, Events{"contact:Wall"});
    EXPECT_EQ(PhysicsScene::probe(hull).events, Events{"contact:Wall"});
    EXPECT_LT(ship.position().x, 2.0f);
  }
}

}  // namespace
}  // namespace physicstest
