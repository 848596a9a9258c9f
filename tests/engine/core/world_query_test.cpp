/*
 * Checks how a world finds, loads, reparents and copies its objects, and how long references to
 * them last. Each case builds a fresh TestWorld and steps it explicitly: destroy() and loadScene()
 * only mark or queue work, and frames() carries it out, so several cases assert once before the
 * frame and once after. Two behaviours serve as search targets: Marker is plain, while Keeper
 * holds static state that outlives a world, so its case clears the instance pointer first.
 */
#include "support/hook_recorder.hpp"
#include "support/probe.hpp"
#include "support/test_world.hpp"

#include <gtest/gtest.h>

namespace {

using testsupport::TestWorld;

// The keep-the-first-instance pattern of the game's persistent objects.
class Keeper : public eng::Behaviour {
 public:
  // Listing the field lets scene content set the label, which tells the two keepers apart.
  static void describe(eng::TypeBuilder<Keeper>& t) { t.field("label", &Keeper::label); }
  static inline Keeper* instance = nullptr;
  std::string label;
  // Static, so the value can still be read after the duplicate that wrote it is destroyed.
  static inline std::string foundAtCreation;

 protected:
  void onCreate() override {
    // Runs before the duplicate check, so a second keeper records whom the search returns while
    // both exist. The label read is that of the earliest created keeper, not of this one.
    if (auto* first = world().findByType<Keeper>()) foundAtCreation = first->label;
    // A duplicate leaves here, before it can take over instance or ask to survive loads.
    if (instance && instance != this) {
      object().destroy();
      return;
    }
    instance = this;
    object().keepAcrossLoads();
  }
  void onDestroy() override {
    // A duplicate is destroyed while the survivor still holds the pointer, so only the holder may
    // clear it.
    if (instance == this) instance = nullptr;
  }
};
ENGINE_REGISTER_TYPE(Keeper);

class Marker : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Marker>&) {}
};
ENGINE_REGISTER_TYPE(Marker);

TEST(FindByType, EarliestCreatedOnAnActiveObjectNotMarkedForDestruction) {
  TestWorld t;
  auto& a = t.world->createObject("a");
  auto& b = t.world->createObject("b");
  auto& c = t.world->createObject("c");
  EXPECT_EQ(t.world->findByType<Marker>(), nullptr) << "none created yet";
  // Created in the order b, a, c: creation order, not object order, decides.
  auto& mb = b.addComponent<Marker>();
  auto& ma = a.addComponent<Marker>();
  auto& mc = c.addComponent<Marker>();
  EXPECT_EQ(t.world->findByType<Marker>(), &mb);
  b.setActive(false);
  EXPECT_EQ(t.world->findByType<Marker>(), &ma) << "inactive objects are skipped";
  b.setActive(true);
  // b is active again at this point, so the next lookup can skip it only because of its
  // destruction mark.
  b.destroy();
  EXPECT_EQ(t.world->findByType<Marker>(), &ma) << "marked for destruction is skipped at once";
  t.frames(1);
  a.destroy();
  t.frames(1);
  EXPECT_EQ(t.world->findByType<Marker>(), &mc);
  EXPECT_EQ(t.world->findAllByType<Marker>().size(), 1u);
  c.destroy();
  t.frames(1);
  EXPECT_EQ(t.world->findByType<Marker>(), nullptr);
}

TEST(FindByType, SurvivingObjectWinsOverTheDuplicateALaterSceneBrings) {
  TestWorld t;
  Keeper::instance = nullptr;
  ASSERT_TRUE(t.world->loadSceneNow("CoreKeeperA"));
  t.frames(1);
  t.world->loadScene("CoreKeeperB");
  EXPECT_NE(t.world->findByName("SceneA"), nullptr) << "a load waits for the end of the frame";
  t.frames(1);
  EXPECT_EQ(t.world->sceneName(), "CoreKeeperB");
  EXPECT_EQ(t.world->findByName("SceneA"), nullptr);
  ASSERT_NE(t.world->findByName("SceneB"), nullptr);

  EXPECT_EQ(Keeper::foundAtCreation, "first") << "the duplicate saw the surviving one at creation";
  EXPECT_EQ(t.world->findByType<Keeper>()->label, "first");
  // The duplicate only marked itself in onCreate; another frame lets the removal happen before the
  // keepers are counted.
  t.frames(1);
  auto keepers = t.world->findAllByType<Keeper>();
  ASSERT_EQ(keepers.size(), 1u);
  EXPECT_EQ(keepers[0]->label, "first");
  EXPECT_EQ(keepers[0], Keeper::instance);
}

TEST(FindByName, ActiveObjectsOnly) {
  TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("CoreKeeperB"));
  EXPECT_EQ(t.world->findByName("Inner"), nullptr);
  // findByName skips inactive objects, so the inactive child is reached through its parent, whose
  // find() does return it.
  t.world->findByName("SceneB")->find("Inner")->setActive(true);
  EXPECT_NE(t.world->findByName("Inner"), nullptr);
}

TEST(SceneLoad, RefusedNamesKeepTheCurrentSceneRunning) {
  for (const char* name : {"NoSuchScene", "../scenes/CoreKeeperA", "test/CoreKeeperA", "", "a\\b"}) {
    // A new world for each name, so the single error counted below belongs to that name alone.
    TestWorld t;
    t.log.expectError("load scene");
    ASSERT_TRUE(t.world->loadSceneNow("CoreKeeperB"));
    t.world->loadScene(name);
    t.frames(1);
    EXPECT_EQ(t.world->sceneName(), "CoreKeeperB") << name;
    EXPECT_NE(t.world->findByName("SceneB"), nullptr) << name;
    ASSERT_EQ(t.log.errors().size(), 1u) << name;
    EXPECT_NE(t.log.errors()[0].find("the current scene keeps running"), std::string::npos)
        << t.log.errors()[0];
  }
}

// childWorld and childRot are set before parenting and must read the same afterwards; rotations
// are in degrees.
struct ParentCase {
  const char* name;
  eng::Vec3 parentPos;
  float parentRot;
  eng::Vec3 parentScale;
  eng::Vec3 childWorld;
  float childRot;
};

TEST(SetParent, KeepsWorldPositionRotationAndScale) {
  const ParentCase cases[] = {
      {"plain", {0, 0, 0}, 0, {1, 1, 1}, {3, 4, 0}, 0},
      {"moved", {10, -2, 1}, 0, {1, 1, 1}, {3, 4, 5}, 30},
      {"rotated", {1, 1, 0}, 90, {1, 1, 1}, {3, 4, 0}, 45},
      {"scaled", {0, 0, 0}, 0, {2, 0.5f, 1}, {3, 4, 0}, 0},
      {"rotated and scaled", {-3, 2, 0}, 135, {3, 3, 1}, {-1, 7, 0}, -20},
  };
  for (const ParentCase& c : cases) {
    TestWorld t;
    auto& parent = t.world->createObject("parent");
    parent.setPosition(c.parentPos);
    parent.setRotation(c.parentRot);
    parent.setLocalScale(c.parentScale);
    auto& child = t.world->createObject("child");
    child.setPosition(c.childWorld);
    child.setRotation(c.childRot);
    child.setLocalScale({1.5f, 1.5f, 1});
    // Holding the world scale at 1.5 means the local scale must change: under the parent scaled by
    // 3 it becomes 0.5.
    child.setParent(&parent, true);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_NEAR(child.position().x, c.childWorld.x, 1e-4) << c.name;
    EXPECT_NEAR(child.position().y, c.childWorld.y, 1e-4) << c.name;
    EXPECT_NEAR(child.position().z, c.childWorld.z, 1e-4) << c.name;
    // Angles a whole turn apart count as equal: 340 against -20 differs by 360, which wraps to 0.
    EXPECT_NEAR(eng::wrapDegrees(child.rotation() - c.childRot), 0, 1e-3) << c.name;
    EXPECT_NEAR(child.lossyScale().x, 1.5f, 1e-4) << c.name;
    // Moving the parent now carries the child along.
    parent.setPosition(c.parentPos + eng::Vec3{1, 0, 0});
    // The parent's shift is in world space, so the child moves by exactly 1 in x whatever the
    // parent's rotation or scale.
    EXPECT_NEAR(child.position().x, c.childWorld.x + 1, 1e-4) << c.name;
    // And back to the root, still in place.
    const eng::Vec3 before = child.position();
    child.setParent(nullptr, true);
    EXPECT_NEAR(child.position().x, before.x, 1e-4) << c.name;
    EXPECT_NEAR(child.position().y, before.y, 1e-4) << c.name;
  }
}

TEST(SetParent, WithoutKeepingTakesTheLocalValuesUnderTheNewParent) {
  TestWorld t;
  auto& parent = t.world->createObject("parent");
  parent.setPosition({10, 0, 0});
  parent.setRotation(90);
  auto& child = t.world->createObject("child");
  child.setLocalPosition({1, 0, 0});
  child.setParent(&parent, false);
  // Local (1, 0) turned by 90 degrees is (0, 1); adding the parent's (10, 0) gives (10, 1).
  EXPECT_NEAR(child.position().x, 10, 1e-5);
  EXPECT_NEAR(child.position().y, 1, 1e-5);
  EXPECT_EQ(parent.childCount(), 1u);
  EXPECT_EQ(parent.child(0), &child);
  // An index past the last child yields null.
  EXPECT_EQ(parent.child(1), nullptr);
}

TEST(Instantiate, CopiesAnObjectWithItsChildrenAndRemapsInnerReferences) {
  TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("CoreContent"));
  eng::Object* probe = t.world->findByName("Probe2");
  ASSERT_NE(probe, nullptr);
  eng::Object* copy = t.world->instantiate(*probe, {-4, 1, 0});
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, probe);
  EXPECT_EQ(copy->tag(), "Probe");
  EXPECT_NEAR(copy->position().x, -4, 1e-5);
  ASSERT_EQ(copy->childCount(), 1u);
  // The child keeps its x offset of 0.5 from the copied root: -4 + 0.5 = -3.5.
  EXPECT_NEAR(copy->child(0)->position().x, -3.5f, 1e-5);
  auto* p = copy->getBehaviour<testsupport::Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->number, 42) << "the copy keeps the instance's override";
  EXPECT_EQ(p->target.get(), copy->child(0)) << "a reference inside the copied tree points at the copy";

  // A prefab by name, through a template field.
  auto* holder = t.world->findByName("Holder")->getBehaviour<testsupport::Probe>();
  eng::Object* shot = t.world->instantiate(holder->shot, {0, 0, 0});
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->getBehaviour<testsupport::Probe>()->number, 3);
  // A prefab's inner reference must likewise point into the new instance, here at its own first
  // child.
  EXPECT_EQ(shot->getBehaviour<testsupport::Probe>()->target.get(), shot->child(0));
  // An object of the scene, through a template field.
  eng::Object* other = t.world->instantiate(holder->copyOf, {2, 2, 0});
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->name(), "Other");
  EXPECT_EQ(other->tag(), "Platform");
}

TEST(References, ReadAsNullOnceTheirObjectIsDestroyed) {
  TestWorld t;
  auto& a = t.world->createObject("a");
  eng::ObjectRef r(&a);
  EXPECT_EQ(r.get(), &a);
  a.destroy();
  EXPECT_EQ(r.get(), &a) << "still there until the end of the frame";
  t.frames(1);
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_FALSE(r);
}

}  // namespace
