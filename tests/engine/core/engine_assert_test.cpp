// The engine contracts that are asserts stop the program in the build the tests run in.

#include "support/test_world.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reader/document.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Declares its field list, but its ENGINE_REGISTER_TYPE line is missing.
class NeverRegistered : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<NeverRegistered>&) {}
};

class Recorded : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Recorded>&) {}
};
ENGINE_REGISTER_TYPE(Recorded);

class EngineAsserts : public testing::Test {
 protected:
  // The test program runs SDL's threads in other tests: each death runs in a fresh copy of it.
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "this build compiles the engine's asserts out";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(EngineAsserts, AClassNeverRegisteredStopsWhereItIsAddedOrLookedFor) {
  EXPECT_DEATH(
      {
        testsupport::TestWorld t;
        t.world->createObject("o").addComponent<NeverRegistered>();
      },
      "engine assert failed: component class not registered");
  EXPECT_DEATH(
      {
        testsupport::TestWorld t;
        (void)t.world->findByType<NeverRegistered>();
      },
      "engine assert failed: find-by-type of a class never registered");
  EXPECT_DEATH(
      {
        testsupport::TestWorld t;
        (void)t.world->findAllByType<NeverRegistered>();
      },
      "engine assert failed: find-by-type of a class never registered");
}

// The content reader, below core, stops on the same assert.
TEST_F(EngineAsserts, AContentFormatReachesItsNewestVersionThroughItsMigrations) {
  const eng::content::Format noMigration{.marker = "probe", .newest = 2};
  EXPECT_DEATH(
      (void)eng::content::Document::open("probe.json", R"({"format": "probe", "version": 1})", noMigration),
      "engine assert failed: a content format names a newest version that its migrations do not reach");
}

TEST_F(EngineAsserts, AComponentBelongsToOneObject) {
  EXPECT_DEATH(
      {
        testsupport::TestWorld t;
        auto c = std::make_shared<Recorded>();
        t.world->createObject("a").addComponent(c);
        t.world->createObject("b").addComponent(c);
      },
      "engine assert failed: a component is added once, to one object");
}

TEST_F(EngineAsserts, AClassNameIsRegisteredOnce) {
  EXPECT_DEATH(eng::Registry::instance().define<Recorded>("Recorded"),
               "engine assert failed: component type registered twice");
}

// Runs a frame from its frame hook.
class Reenters : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Reenters>&) {}

 protected:
  void onFrame() override { world().frame({}); }
};
ENGINE_REGISTER_TYPE(Reenters);

TEST_F(EngineAsserts, AHookCannotRunAFrame) {
  EXPECT_DEATH(
      {
        testsupport::TestWorld t;
        t.world->createObject("r").addComponent<Reenters>();
        t.frames(1);
      },
      "engine assert failed: World::frame called from inside a frame");
}

// No instance yet is no fault: a registered class, or an abstract base that registered classes name.
TEST_F(EngineAsserts, RegisteredClassesAndTheirBasesAreLookedForBeforeAnyExists) {
  testsupport::TestWorld t;
  EXPECT_EQ(t.world->findByType<Recorded>(), nullptr);
  EXPECT_TRUE(t.world->findAllByType<eng::Collider>().empty());
}

}  // namespace
