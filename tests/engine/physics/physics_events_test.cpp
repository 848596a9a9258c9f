// Which pairs report, where the events go, and what handlers may do.

#include "physics_scene.hpp"

#include "engine/core/registry.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physicstest {
namespace {

using Events = std::vector<std::string>;

struct PairRow {
  Kind aKind;
  bool aTrigger;
  Kind bKind;
  bool bTrigger;
  const char* expected;  // "trigger", "contact" or "" (nothing reported)
};

std::string describe(const PairRow& r) {
  return std::string(kindName(r.aKind)) + (r.aTrigger ? " trigger" : " solid") + " x " + kindName(r.bKind) +
         (r.bTrigger ? " trigger" : " solid");
}

const PairRow kPairs[] = {
    {Kind::Dynamic, false, Kind::Static, false, "contact"},
    {Kind::Dynamic, false, Kind::Static, true, "trigger"},
    {Kind::Dynamic, true, Kind::Static, false, "trigger"},
    {Kind::Dynamic, true, Kind::Static, true, "trigger"},
    {Kind::Dynamic, false, Kind::Dynamic, false, "contact"},
    {Kind::Dynamic, true, Kind::Dynamic, false, "trigger"},
    {Kind::Dynamic, true, Kind::Dynamic, true, "trigger"},
    {Kind::Dynamic, false, Kind::Kinematic, false, "contact"},
    {Kind::Dynamic, false, Kind::Kinematic, true, "trigger"},
    {Kind::Kinematic, false, Kind::Dynamic, true, "trigger"},
    {Kind::Kinematic, false, Kind::Static, false, ""},
    {Kind::Kinematic, true, Kind::Static, true, ""},
    {Kind::Kinematic, false, Kind::Static, true, ""},
    {Kind::Kinematic, true, Kind::Kinematic, false, ""},
    {Kind::Static, false, Kind::Static, true, ""},
};

Events expectedFor(const PairRow& r, const char* other) {
  if (!*r.expected) return {};
  return {std::string(r.expected) + ":" + other};
}

// Both colliders overlap from the start.
TEST(PhysicsPairs, OverlappingFromTheStart) {
  for (const PairRow& row : kPairs) {
    SCOPED_TRACE(describe(row));
    PhysicsScene s;
    eng::Object& a = s.circle("A", {0, 0}, row.aKind, row.aTrigger);
    eng::Object& b = s.box("B", {0.4f, 0}, row.bKind, row.bTrigger);
    s.frames(20);
    EXPECT_EQ(PhysicsScene::probe(a).events, expectedFor(row, "B"));
    EXPECT_EQ(PhysicsScene::probe(b).events, expectedFor(row, "A"));
  }
}

// A moves into B: by velocity for bodies, by setting its position every step when static.
TEST(PhysicsPairs, MovingIn) {
  for (const PairRow& row : kPairs) {
    SCOPED_TRACE(describe(row));
    PhysicsScene s;
    eng::Object& a = s.circle("A", {-2, 0}, row.aKind, row.aTrigger);
    eng::Object& b = s.box("B", {0, 0}, row.bKind, row.bTrigger);
    if (row.aKind != Kind::Static) PhysicsScene::body(a).setVelocity({2, 0});
    for (int i = 0; i < 40; ++i) {
      if (row.aKind == Kind::Static) a.setPosition(a.position() + eng::Vec3{0.04f, 0, 0});
      s.frame();
    }
    EXPECT_EQ(PhysicsScene::probe(a).events, expectedFor(row, "B"));
    EXPECT_EQ(PhysicsScene::probe(b).events, expectedFor(row, "A"));
  }
}

TEST(PhysicsEvents, ReachTheColliderObjectAndItsBodyObjectWithTheOtherTag) {
  PhysicsScene s;
  eng::Object& player = s.world->createObject("Player");
  player.addComponent<PhysicsProbe>();
  player.addComponent<eng::Body>();
  eng::Object& arm = s.world->createObject("Arm", &player);
  arm.setLocalPosition({3, 0, 0});
  arm.setTag("Player");
  arm.addComponent<PhysicsProbe>();
  arm.addComponent<eng::CircleCollider>().setRadius(0.25f);
  // The body turns a quarter before the first step: the arm then sits at (0, 3).
  player.setRotation(90);
  eng::Object& zone = s.box("Zone", {0, 3}, Kind::Static, true);
  zone.setTag("Zone");
  eng::Object& decoy = s.box("Decoy", {3, 0}, Kind::Static, true);
  s.frames(3);
  EXPECT_EQ(PhysicsScene::probe(arm).events, Events{"trigger:Zone"});
  EXPECT_EQ(PhysicsScene::probe(arm).tags, Events{"Zone"});
  EXPECT_EQ(PhysicsScene::probe(player).events, Events{"trigger:Zone"});
  EXPECT_EQ(PhysicsScene::probe(zone).events, Events{"trigger:Arm"});
  EXPECT_EQ(PhysicsScene::probe(zone).tags, Events{"Player"});
  EXPECT_TRUE(PhysicsScene::probe(decoy).events.empty());
  ASSERT_NE(PhysicsScene::probe(zone).events.size(), 0u);
}

// A collider that comes back while still overlapping reports its entry again; one that stays does not.
TEST(PhysicsEvents, ReentryAfterComingBack) {
  struct Row {
    const char* name;
    void (*takeOut)(eng::Object& zone);
    void (*putBack)(eng::Object& zone);
    Events expected;
  };
  const Row rows[] = {
      {"collider disabled",
       [](eng::Object& z) { z.getBehaviour<eng::Collider>()->setEnabled(false); },
       [](eng::Object& z) { z.getBehaviour<eng::Collider>()->setEnabled(true); },
       {"trigger:Zone", "trigger:Zone"}},
      {"object deactivated",
       [](eng::Object& z) { z.setActive(false); },
       [](eng::Object& z) { z.setActive(true); },
       {"trigger:Zone", "trigger:Zone"}},
      {"turned solid and back",
       [](eng::Object& z) { z.getBehaviour<eng::Collider>()->setTrigger(false); },
       [](eng::Object& z) { z.getBehaviour<eng::Collider>()->setTrigger(true); },
       {"trigger:Zone", "contact:Zone", "trigger:Zone"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PhysicsScene s;
    eng::Object& ball = s.circle("Ball", {0, 0}, Kind::Dynamic, false);
    eng::Object& zone = s.box("Zone", {0, 0}, Kind::Static, true, {4, 4});
    s.frames(3);
    EXPECT_EQ(PhysicsScene::probe(ball).events, Events{"trigger:Zone"});
    row.takeOut(zone);
    s.frames(3);
    row.putBack(zone);
    s.frames(3);
    EXPECT_EQ(PhysicsScene::probe(ball).events, row.expected);
    EXPECT_EQ(s.physics().colliderCount(), 2);
  }
}

TEST(PhysicsEvents, DeactivatingTakesCollidersAndBodiesOut) {
  PhysicsScene s;
  eng::Object& ball = s.circle("Ball", {0, 0}, Kind::Dynamic, false);
  eng::Object& child = s.world->createObject("Child", &ball);
  child.addComponent<eng::BoxCollider>();
  s.frames(1);
  EXPECT_EQ(s.physics().bodyCount(), 1);
  EXPECT_EQ(s.physics().colliderCount(), 2);
  ball.setActive(false);
  EXPECT_EQ(s.physics().bodyCount(), 0);
  EXPECT_EQ(s.physics().colliderCount(), 0);
  ball.setActive(true);
  EXPECT_EQ(s.physics().bodyCount(), 1);
  EXPECT_EQ(s.physics().colliderCount(), 2);
}

TEST(PhysicsEvents, SwitchingBodyTypeKeepsOverlapsThatGoOn) {
  PhysicsScene s;
  eng::Object& ball = s.circle("Ball", {0, 0}, Kind::Dynamic, false);
  eng::Object& shot = s.circle("Shot", {0.2f, 0}, Kind::Dynamic, true);
  s.frames(2);
  ASSERT_EQ(PhysicsScene::probe(ball).events, Events{"trigger:Shot"});
  PhysicsScene::body(ball).setBodyType(eng::BodyType::Kinematic);
  s.frames(3);
  PhysicsScene::body(ball).setBodyType(eng::BodyType::Dynamic);
  s.frames(3);
  EXPECT_EQ(PhysicsScene::probe(ball).events, Events{"trigger:Shot"});
  EXPECT_EQ(PhysicsScene::probe(shot).events, Events{"trigger:Ball"});
}

TEST(PhysicsEvents, HandlersMayDestroyTheOtherObject) {
  PhysicsScene s;
  eng::Object& remover = s.box("Remover", {0, 0}, Kind::Static, true, {2, 2});
  PhysicsScene::probe(remover).destroyOther = true;
  eng::Object& cloud = s.circle("Cloud", {-3, 0}, Kind::Dynamic, true);
  PhysicsScene::body(cloud).setVelocity({5, 0});
  eng::ObjectRef cloudRef = cloud.ref();
  // Kept to read what the cloud heard after it is gone.
  const std::shared_ptr<eng::Component> cloudProbe = PhysicsScene::probe(cloud).shared_from_this();
  for (int i = 0; i < 40 && cloudRef; ++i) s.frame();
  EXPECT_FALSE(cloudRef);
  // The cloud kept working until the end of the frame, so it heard of the entry too.
  EXPECT_EQ(static_cast<PhysicsProbe&>(*cloudProbe).events, Events{"trigger:Remover"});
  EXPECT_EQ(PhysicsScene::probe(remover).events, Events{"trigger:Cloud"});
  EXPECT_EQ(s.physics().colliderCount(), 1);
  EXPECT_EQ(s.physics().bodyCount(), 0);
  // A second cloud passing through is removed the same way.
  eng::Object& second = s.circle("Cloud2", {-3, 0}, Kind::Dynamic, true);
  PhysicsScene::body(second).setVelocity({5, 0});
  s.frames(40);
  EXPECT_EQ(PhysicsScene::probe(remover).events, (Events{"trigger:Cloud", "trigger:Cloud2"}));
}

// A wall that takes its own collider out in its handler, as a wall shooter does after a kill. Two
// balls reach it in the same step; both did enter, so both hear of it. A disabled collider is out
// at once, so the wall hears of one ball; a destroyed one stays until the end of the frame.
TEST(PhysicsEvents, HandlerTakingItsOwnColliderOut) {
  struct Row {
    const char* name;
    bool destroy;
    std::size_t wallHears;
  };
  for (const Row& row : {Row{"disabled", false, 1}, Row{"destroyed", true, 2}}) {
    SCOPED_TRACE(row.name);
    PhysicsScene s;
    eng::Object& wall = s.box("Wall", {0, 0}, Kind::Static, true, {1, 4});
    PhysicsScene::probe(wall).disableOwnCollider = !row.destroy;
    PhysicsScene::probe(wall).destroyOwnCollider = row.destroy;
    eng::Object& first = s.circle("First", {-2, 1}, Kind::Dynamic, false);
    eng::Object& second = s.circle("Second", {-2, -1}, Kind::Dynamic, false);
    PhysicsScene::body(first).setVelocity({4, 0});
    PhysicsScene::body(second).setVelocity({4, 0});
    s.frames(30);
    EXPECT_EQ(PhysicsScene::probe(wall).events.size(), row.wallHears);
    EXPECT_EQ(PhysicsScene::probe(first).events, Events{"trigger:Wall"});
    EXPECT_EQ(PhysicsScene::probe(second).events, Events{"trigger:Wall"});
    EXPECT_EQ(s.physics().colliderCount(), 2);
    // A third ball passing later meets nothing.
    eng::Object& third = s.circle("Third", {-2, 0}, Kind::Dynamic, false);
    PhysicsScene::body(third).setVelocity({4, 0});
    s.frames(30);
    EXPECT_TRUE(PhysicsScene::probe(third).events.empty());
  }
}

TEST(PhysicsEvents, HandlerLoadingASceneAtOnceEndsTheDispatch) {
  PhysicsScene s;
  eng::Object& door = s.box("Door", {0, 0}, Kind::Static, true, {2, 2});
  PhysicsScene::probe(door).loadScene = "PhysicsEmpty";
  eng::Object& ball = s.circle("Ball", {0, 0}, Kind::Dynamic, false);
  (void)ball;
  s.frames(3);
  EXPECT_EQ(s.world->sceneName(), "PhysicsEmpty");
  EXPECT_EQ(s.world->findByName("Ball"), nullptr);
  EXPECT_EQ(s.physics().colliderCount(), 0);
  s.frames(3);
}

// Events are built only for objects holding a behaviour whose class overrides the hook: an
// override inherited from a base class counts, and so does a behaviour added after the collider
// joined; a behaviour that overrides neither hook makes its object deaf.
class CountsContacts : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CountsContacts>&) {}
  int contacts = 0;

 protected:
  void onContact(eng::Collider&) override { ++contacts; }
};
ENGINE_REGISTER_TYPE(CountsContacts);

class InheritsContacts : public CountsContacts {
 public:
  static void describe(eng::TypeBuilder<InheritsContacts>&) {}
};
ENGINE_REGISTER_TYPE(InheritsContacts);

class HearsNothing : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<HearsNothing>&) {}
};
ENGINE_REGISTER_TYPE(HearsNothing);

TEST(PhysicsEvents, OnlyObjectsThatOverrideAHookHearIt) {
  EXPECT_EQ(eng::Registry::instance().find("InheritsContacts")->eventHooks, eng::EventHooks::kContact);
  EXPECT_EQ(eng::Registry::instance().find("HearsNothing")->eventHooks, 0);
  EXPECT_EQ(eng::Registry::instance().find("PhysicsProbe")->eventHooks,
            eng::EventHooks::kContact | eng::EventHooks::kTriggerEnter);

  PhysicsScene s;
  eng::Object& wall = s.world->createObject("Wall");
  wall.setPosition({2, 0});
  wall.addComponent<eng::BoxCollider>();
  wall.addComponent<HearsNothing>();
  eng::Object& ball = s.world->createObject("Ball");
  ball.addComponent<eng::Body>().setVelocity({20, 0});
  ball.addComponent<eng::CircleCollider>();
  s.frames(2);
  auto& late = ball.addComponent<InheritsContacts>();  // before the touch, after the collider joined
  s.frames(10);
  EXPECT_EQ(late.contacts, 1);
}

// The ball's first overlap (a trigger nobody hears) is looked at while the ball hears nothing; a
// contact hook added to it afterwards still hears the wall it then hits.
TEST(PhysicsEvents, AHookAddedAfterAnOverlapHearsTheNextTouch) {
  PhysicsScene s;
  eng::Object& gate = s.world->createObject("Gate");
  gate.setPosition({1.5f, 0});
  gate.addComponent<eng::CircleCollider>().setTrigger(true);
  eng::Object& wall = s.world->createObject("Wall");
  wall.setPosition({6, 0});
  wall.addComponent<eng::BoxCollider>();
  eng::Object& ball = s.world->createObject("Ball");
  ball.addComponent<eng::Body>().setVelocity({10, 0});
  ball.addComponent<eng::CircleCollider>().setRadius(0.25f);
  s.frames(10);  // 2 units: inside the gate, short of the wall
  ASSERT_LT(ball.position().x, 5);
  auto& late = ball.addComponent<CountsContacts>();
  s.frames(20);
  EXPECT_EQ(late.contacts, 1);
}

}  // namespace
}  // namespace physicstest
