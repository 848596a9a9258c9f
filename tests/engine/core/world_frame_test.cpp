/*
 * Steps a test world frame by frame and checks which hooks run, in what order and on which frame.
 * The behaviours append entries such as "a:start@1" to one shared log, which the tests filter by
 * frame or by label and compare with what they expect. The log outlives a single test, so each
 * test clears it first. A frame lasts 1/60 s unless a test sets another length and a physics step
 * 0.02 s, so a frame may hold no step, one or several.
 */
#include "support/hook_recorder.hpp"
#include "support/test_world.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testsupport::HookRecorder;
using testsupport::TestWorld;

// Logs the routine and repeating-call steps next to the recorder's hooks.
class Sequencer : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Sequencer>& t) { t.method("Tick", &Sequencer::Tick); }
  void Tick() { HookRecorder::log().push_back("seq:invoke@" + std::to_string(time().frameCount())); }
  eng::Routine loop() {
    for (;;) {
      // Waiting before logging keeps the routine silent in the frame that starts it; in the order
      // test its first entry is on frame 2.
      co_await eng::WaitFrame{};
      HookRecorder::log().push_back("seq:routine@" + std::to_string(time().frameCount()));
    }
  }

 protected:
  void onStart() override {
    // The interval is far shorter than a frame, so the call is due in each one. The order test
    // expects a single seq:invoke per frame: missed intervals are not made up.
    invokeRepeating("Tick", 0, 0.0001f);
    startRoutine(loop());
  }
};
ENGINE_REGISTER_TYPE(Sequencer);

std::vector<std::string> entriesOfFrame(int frame) {
  std::vector<std::string> out;
  // The "@" is part of the suffix so that frame 2 does not also match "@12"; "a:frame@2" comes
  // back as "a:frame".
  const std::string suffix = "@" + std::to_string(frame);
  for (const auto& e : HookRecorder::log())
    if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e.substr(0, e.size() - suffix.size()));
  return out;
}

TEST(WorldFrame, HooksRunInTheDocumentedOrder) {
  HookRecorder::log().clear();
  TestWorld t;
  auto& o = t.world->createObject("o");
  o.addComponent<HookRecorder>().label = "a";
  o.addComponent<Sequencer>();
  auto& doomed = t.world->createObject("doomed");
  doomed.addComponent<HookRecorder>().label = "d";

  // Frame 1 gathers 1/60 s of game time: not yet a physics step (0.02 s).
  t.frame();
  EXPECT_EQ(entriesOfFrame(1),
            (std::vector<std::string>{"a:start", "d:start", "seq:invoke", "a:frame", "d:frame"}));

  // Frame 2 has gathered 1/30 s: one step, between the starts and the frame hooks.
  doomed.destroy();
  t.frame();
  // The destroy was requested before this frame, yet d still gets its physics and frame hooks; its
  // disable and destroy come last, after the routine step.
  EXPECT_EQ(entriesOfFrame(2),
            (std::vector<std::string>{"a:physics", "d:physics", "seq:invoke", "a:frame", "d:frame",
                                      "seq:routine", "d:disable", "d:destroy"}));
  EXPECT_EQ(t.world->findByName("doomed"), nullptr);
}

// Has only a frame hook, and logs it as "f:frame@N".
class FramesOnly : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<FramesOnly>&) {}

 protected:
  void onFrame() override { HookRecorder::log().push_back("f:frame@" + std::to_string(time().frameCount())); }
};
ENGINE_REGISTER_TYPE(FramesOnly);

class DerivedRecorder : public HookRecorder {
 public:
  static void describe(eng::TypeBuilder<DerivedRecorder>&) {}
};
ENGINE_REGISTER_TYPE(DerivedRecorder);

TEST(WorldFrame, EachPassVisitsTheClassesWithItsHookInCreationOrder) {
  using eng::FrameHooks;
  const struct {
    const char* type;
    std::uint8_t hooks;
  } rows[] = {{"FramesOnly", FrameHooks::kFrame},
              {"DerivedRecorder", FrameHooks::kStart | FrameHooks::kPhysicsStep | FrameHooks::kFrame},
              {"Sequencer", FrameHooks::kStart}};
  // The mask includes inherited hooks: DerivedRecorder overrides nothing itself and still has
  // three.
  for (const auto& r : rows) EXPECT_EQ(eng::Registry::instance().find(r.type)->frameHooks, r.hooks) << r.type;

  HookRecorder::log().clear();
  TestWorld t;
  t.world->createObject("a").addComponent<HookRecorder>().label = "a";
  t.world->createObject("f").addComponent<FramesOnly>();
  auto& b = t.world->createObject("b").addComponent<HookRecorder>();
  b.label = "b";
  t.frame();
  // Creation order holds across classes: f sits between the two recorders in the frame pass, and
  // is missing from the start pass because it has no start hook.
  EXPECT_EQ(entriesOfFrame(1),
            (std::vector<std::string>{"a:start", "b:start", "a:frame", "f:frame", "b:frame"}));
  // A behaviour destroyed alone leaves every pass.
  t.world->destroy(b);
  t.frame();
  t.frame();
  // The 0.05 s gathered by now, less the step taken on frame 2, leaves 0.03 s, so frame 3 has one
  // physics step.
  EXPECT_EQ(entriesOfFrame(3), (std::vector<std::string>{"a:physics", "a:frame", "f:frame"}));
}

TEST(WorldFrame, NoFrameAdvancesGameTimeByMoreThanAThirdOfASecond) {
  TestWorld t;
  t.backend.setFrameSeconds(2.0);
  auto& r = t.world->createObject("o").addComponent<HookRecorder>();
  r.label = "slow";
  HookRecorder::log().clear();
  t.frame();
  EXPECT_FLOAT_EQ(t.world->time().deltaTime(), 1.0f / 3.0f);
  // Only the game delta is capped; the real clock takes the full 2 s.
  EXPECT_DOUBLE_EQ(t.world->time().realTime(), 2.0);
  const auto hooks = HookRecorder::hooksOf("slow");
  EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "physics@1"), 16) << "1/3 s holds 16 steps of 0.02 s";
}

TEST(WorldFrame, PausedTimeStopsPhysicsAndGameDeltaButNotFrames) {
  TestWorld t;
  auto& r = t.world->createObject("o").addComponent<HookRecorder>();
  r.label = "p";
  t.world->time().setTimeScale(0);
  HookRecorder::log().clear();
  t.frames(10);
  const auto hooks = HookRecorder::hooksOf("p");
  EXPECT_EQ(std::count_if(hooks.begin(), hooks.end(), [](auto& h) { return h.starts_with("physics"); }), 0);
  EXPECT_EQ(std::count_if(hooks.begin(), hooks.end(), [](auto& h) { return h.starts_with("frame"); }), 10);
  EXPECT_EQ(t.world->time().deltaTime(), 0.0f);
  EXPECT_GT(t.world->time().realDeltaTime(), 0.0f);
}

TEST(WorldFrame, RepeatingCallsStandStillWhilePausedAndStopWithTheirObject) {
  HookRecorder::log().clear();
  TestWorld t;
  auto& o = t.world->createObject("o");
  auto& r = o.addComponent<HookRecorder>();
  r.label = "inv";
  r.invokeRepeating("Ping", 0.5f, 0.25f);
  auto pings = [] {
    const auto h = HookRecorder::hooksOf("inv");
    return std::count_if(h.begin(), h.end(), [](auto& e) { return e.starts_with("ping"); });
  };
  // 29 frames are about 0.483 s, just short of the first delay of 0.5 s.
  t.frames(29);
  EXPECT_EQ(pings(), 0);
  t.frames(1);  // 0.5 s
  EXPECT_EQ(pings(), 1);
  t.world->time().setTimeScale(0);
  t.frames(60);
  EXPECT_EQ(pings(), 1);
  t.world->time().setTimeScale(1);
  t.frames(15);  // +0.25 s
  EXPECT_EQ(pings(), 2);
  o.destroy();
  t.frames(60);
  EXPECT_EQ(pings(), 2);
}

TEST(WorldFrame, InactiveObjectsGetNoHooksAndAreCreatedWhenFirstActivated) {
  HookRecorder::log().clear();
  TestWorld t;
  auto& o = t.world->createObject("o");
  o.setActive(false);
  auto rec = std::make_shared<HookRecorder>();
  rec->label = "late";
  auto& r = static_cast<HookRecorder&>(o.addComponent(rec));
  t.frames(3);
  EXPECT_TRUE(HookRecorder::hooksOf("late").empty());
  EXPECT_FALSE(r.created());
  o.setActive(true);
  t.frames(1);
  // Activation creates and enables at once, while the frame count is still 3; start waits for the
  // next frame.
  EXPECT_EQ(HookRecorder::hooksOf("late"),
            (std::vector<std::string>{"create@3", "enable@3", "start@4", "physics@4", "frame@4"}));
}

TEST(WorldFrame, ADisabledBehaviourStartsWhenFirstEnabled) {
  HookRecorder::log().clear();
  TestWorld t;
  // The label is set before the component is added because create and enable already run on frame
  // 0, and their entries are looked up by label.
  auto rec = std::make_shared<HookRecorder>();
  rec->label = "off";
  auto& r = static_cast<HookRecorder&>(t.world->createObject("o").addComponent(rec));
  r.setEnabled(false);
  t.frames(2);
  r.setEnabled(true);
  t.frames(1);
  const auto hooks = HookRecorder::hooksOf("off");
  // Start follows the second enable, not the first: the behaviour was off again before a frame
  // could start it.
  EXPECT_EQ(hooks, (std::vector<std::string>{"create@0", "enable@0", "disable@0", "enable@2", "start@3",
                                             "physics@3", "frame@3"}));
}

}  // namespace
