// A trigger pair is made only when a trigger handler on one side reacts to a tag of the other: the
// tags a handler class names in kHeardTags, or every tag when it names none. Changing a tag, or
// adding a listener, while the shapes overlap makes the pair then.

#include "support/test_world.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/tag_mask.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/area_effector.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/physics/physics_world.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace {

// Records the names of what enters its triggers.
class HearsPlayer : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<HearsPlayer>&) {}
  static constexpr std::string_view kHeardTags[] = {"Player"};
  std::vector<std::string> entered;

 protected:
  void onTriggerEnter(eng::Collider& other) override { entered.push_back(other.object().name()); }
};
ENGINE_REGISTER_TYPE(HearsPlayer);

class HearsEverything : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<HearsEverything>&) {}
  std::vector<std::string> entered;

 protected:
  void onTriggerEnter(eng::Collider& other) override { entered.push_back(other.object().name()); }
};
ENGINE_REGISTER_TYPE(HearsEverything);

enum class Listener { None, Player, Everything };

struct Scene : testsupport::TestWorld {
  Scene() { backend.setFrameSeconds(eng::Time::kFixedStep); }
  eng::PhysicsWorld& physics() { return world->system<eng::PhysicsWorld>(); }

  // A circle of radius 0.5 at `x`: a dynamic trigger when `dynamic`, else a static one (or a
  // solid one when `trigger` is false).
  eng::Object& circle(const char* name, const char* tag, float x, bool dynamic, Listener l,
                      bool trigger = true) {
    eng::Object& o = world->createObject(name);
    o.setTag(tag);
    o.setPosition({x, 0});
    if (l == Listener::Player) o.addComponent<HearsPlayer>();
    if (l == Listener::Everything) o.addComponent<HearsEverything>();
    if (dynamic) o.addComponent<eng::Body>().setGravityScale(0);
    auto& c = o.addComponent<eng::CircleCollider>();
    c.setRadius(0.5f);
    c.setTrigger(trigger);
    return o;
  }
  static std::vector<std::string> heard(eng::Object& o) {
    if (auto* p = o.getBehaviour<HearsPlayer>()) return p->entered;
    if (auto* e = o.getBehaviour<HearsEverything>()) return e->entered;
    return {};
  }
};

struct PairRow {
  const char* name;
  const char* aTag;
  Listener a;
  const char* bTag;
  Listener b;
  bool bTrigger;
  int pairs;
  std::vector<std::string> aHears, bHears;
};

TEST(TriggerPairs, MadeOnlyWhenSomeHandlerReactsToTheOthersTag) {
  using L = Listener;
  const PairRow rows[] = {
      // A shot through another shot, or through an enemy's area: nobody reacts.
      {"neither hears the other's tag", "Bola", L::Player, "Enemigo", L::Player, true, 0, {}, {}},
      {"no listener on either side", "Bola", L::None, "Enemigo", L::None, true, 0, {}, {}},
      // The area hears the player; the player's own handler names nothing.
      {"one side hears the other's tag", "Player", L::None, "Sensor", L::Player, true, 1, {}, {"A"}},
      // Both handlers run: the event goes to both sides, as for any pair.
      {"a handler naming no tags hears all",
       "Bola",
       L::Everything,
       "Sensor",
       L::Player,
       true,
       1,
       {"B"},
       {"A"}},
      {"a solid and a trigger: the same rule", "Bola", L::Player, "Wall", L::None, false, 0, {}, {}},
  };
  for (const PairRow& row : rows) {
    SCOPED_TRACE(row.name);
    Scene s;
    eng::Object& a = s.circle("A", row.aTag, 0, true, row.a);
    eng::Object& b = s.circle("B", row.bTag, 0.4f, false, row.b, row.bTrigger);
    s.frames(5);
    EXPECT_EQ(s.physics().pairCount(), row.pairs);
    EXPECT_EQ(Scene::heard(a), row.aHears);
    EXPECT_EQ(Scene::heard(b), row.bHears);
  }
}

TEST(TriggerPairs, SolidPairsAndEffectorTriggersAreAlwaysMade) {
  Scene s;
  s.circle("A", "Bola", 0, true, Listener::Player, false);
  s.circle("B", "Wall", 0.4f, false, Listener::None, false);
  s.frames(3);
  EXPECT_EQ(s.physics().pairCount(), 1) << "two solid shapes always meet";

  Scene w;
  eng::Object& body = w.circle("A", "Bola", 0, true, Listener::Player);
  eng::Object& wind = w.circle("Wind", "Zone", 0.4f, false, Listener::None);
  auto& push = wind.addComponent<eng::AreaEffector>();
  push.forceMagnitude = 10;
  w.frames(10);
  EXPECT_EQ(w.physics().pairCount(), 1);
  EXPECT_GT(body.position().x, 0.01f) << "the effector pushes what nobody listens for";
}

TEST(TriggerPairs, ATagChangeOrANewListenerMakesThePairWhileTheShapesOverlap) {
  {
    SCOPED_TRACE("the other side's tag becomes one that is heard");
    Scene s;
    eng::Object& area = s.circle("Area", "Sensor", 0, false, Listener::Player);
    eng::Object& visitor = s.circle("Visitor", "Bola", 0.4f, true, Listener::None);
    s.frames(3);
    ASSERT_EQ(s.physics().pairCount(), 0);
    visitor.setTag("Player");
    s.frames(2);
    EXPECT_EQ(s.physics().pairCount(), 1);
    EXPECT_EQ(Scene::heard(area), std::vector<std::string>{"Visitor"});
    visitor.setTag("Bola");
    s.frames(2);
    EXPECT_EQ(s.physics().pairCount(), 0) << "and it goes when nobody hears it any more";
  }
  {
    SCOPED_TRACE("a listener for every tag is added");
    Scene s;
    s.circle("Area", "Sensor", 0, false, Listener::None);
    eng::Object& visitor = s.circle("Visitor", "Bola", 0.4f, true, Listener::None);
    s.frames(3);
    ASSERT_EQ(s.physics().pairCount(), 0);
    auto& late = visitor.addComponent<HearsEverything>();
    s.frames(2);
    EXPECT_EQ(s.physics().pairCount(), 1);
    EXPECT_EQ(late.entered, std::vector<std::string>{"Area"});
  }
  {
    SCOPED_TRACE("the tag of the body's object changes, the collider sits on a child");
    Scene s;
    eng::Object& area = s.circle("Area", "Sensor", 0, false, Listener::Player);
    eng::Object& root = s.world->createObject("Visitor");
    root.setTag("Bola");
    root.setPosition({0.4f, 0});
    root.addComponent<eng::Body>().setGravityScale(0);
    eng::Object& shape = s.world->createObject("Shape");
    shape.setParent(&root, false);
    auto& c = shape.addComponent<eng::CircleCollider>();
    c.setRadius(0.5f);
    c.setTrigger(true);
    s.frames(3);
    ASSERT_EQ(s.physics().pairCount(), 0);
    root.setTag("Player");
    s.frames(2);
    EXPECT_EQ(s.physics().pairCount(), 1);
    EXPECT_EQ(Scene::heard(area), std::vector<std::string>{"Shape"});
  }
}

// Past the first 63 tags, tags share one bit that every named set holds: such pairs are made.
TEST(TriggerPairs, TagsPastTheBitsShareOneThatEveryNamedSetHears) {
  for (int i = 0; i < 70; ++i) eng::tagBit("many-tags-" + std::to_string(i));
  EXPECT_EQ(eng::tagBit("many-tags-69"), eng::kSharedTagBit);
  EXPECT_EQ(eng::tagBit("many-tags-69"), eng::tagBit("many-tags-68"));
  Scene s;
  eng::Object& area = s.circle("Area", "Sensor", 0, false, Listener::Player);
  s.circle("Visitor", "many-tags-69", 0.4f, true, Listener::None);
  s.frames(3);
  EXPECT_EQ(s.physics().pairCount(), 1);
  EXPECT_EQ(Scene::heard(area), std::vector<std::string>{"Visitor"}) << "the handler sees it and decides";
}

}  // namespace
