/*
 * Runs animators in a test world frame by frame and checks the values they write, the state they
 * are in and the events they send. A frame is 1/60 s unless a test changes it, and the first frame
 * of a state only enters it at time 0, so 0.25 s takes 16 frames and not 15. Controllers are named
 * by their content files, and the clips write into the probe, whose fields show what was played.
 * Errors a test wants are announced to the log before the step that causes them.
 */
#include "engine/anim/animator.hpp"

#include "anim_probe.hpp"
#include "support/test_world.hpp"

#include "engine/anim/anim_system.hpp"

#include <gtest/gtest.h>

namespace {

using animtest::AnimListener;
using animtest::AnimProbe;
using eng::Animator;
using testsupport::TestWorld;

struct AnimatorFixture : ::testing::Test {
  // An object with a probe (and optionally a listener) and an Animator playing `controller`.
  Animator& animated(const std::string& controller, bool listener = false) {
    auto& o = t.world->createObject("Thing");
    // Points at the newest object only: a test that makes two animators has to keep the first
    // probe itself before the second call.
    probe = &o.addComponent<AnimProbe>();
    if (listener) heard = &o.addComponent<AnimListener>();
    auto& a = o.addComponent<Animator>();
    a.controller = controller;
    return a;
  }
  TestWorld t;
  AnimProbe* probe = nullptr;
  AnimListener* heard = nullptr;
};

TEST_F(AnimatorFixture, AFadeInEndsOnItsLastKeysExactlyAndStaysThere) {
  ASSERT_TRUE(t.world->loadSceneNow("AnimFadePanel"));
  eng::Object* panel = t.world->findByName("Panel");
  auto* p = panel->getBehaviour<AnimProbe>();
  eng::Object* badge = panel->find("Badge");
  auto* dot = panel->find("Badge/Dot")->getBehaviour<AnimProbe>();
  t.frames(1);  // enters the state at 0
  EXPECT_EQ(p->color.a, 0.0f);
  EXPECT_EQ(panel->localScale(), (eng::Vec3{0.5f, 0.5f, 1}));
  EXPECT_FALSE(badge->activeSelf());
  t.frames(15);  // 0.25 s
  EXPECT_NEAR(p->color.a, 0.5f, 1e-5);
  EXPECT_NEAR(panel->localScale().x, 2.0f, 1e-5);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(dot->offset.y, 3.0f) << "stepped key of 0.2 s";
  // 29 steps of 1/60 s in all, just short of the last key at 0.5 s, so a fade that ends a frame
  // early would be caught.
  t.frames(14);
  EXPECT_LT(p->color.a, 1.0f);
  t.frames(1);  // 0.5 s
  EXPECT_EQ(p->color.a, 1.0f);
  EXPECT_EQ(panel->localScale(), (eng::Vec3{1, 1, 1})) << "z is not keyed and keeps its value";
  EXPECT_EQ(dot->offset.y, 7.0f);
  const int writes = dot->offsetWrites;
  EXPECT_EQ(writes, 2) << "the change hook runs once per change (0 to 3 to 7), not every frame";
  t.frames(30);
  EXPECT_EQ(p->color.a, 1.0f);
  EXPECT_EQ(dot->offsetWrites, writes);
  EXPECT_EQ(p->color.r, 1.0f) << "other channels are left alone";
}

TEST_F(AnimatorFixture, TransitionsFollowEachKindOfParameter) {
  Animator& a = animated("AnimMachine");
  t.frames(1);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_EQ(probe->count, 0);
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* state;
    int count;
  };
  // The rows run in order on one animator, each starting in the state the row before left, so they
  // cannot be reordered. The count is written by the state's clip and shows that the new state
  // really plays, beyond its name having changed.
  const Step steps[] = {
      {"bool true", [&] { a.setBool("open", true); }, "Open", 1},
      {"bool false", [&] { a.setBool("open", false); }, "Idle", 0},
      {"int equals", [&] { a.setInt("pose", 2); }, "PoseTwo", 2},
      {"int notEquals", [&] { a.setInt("pose", 1); }, "Idle", 0},
      {"int greater", [&] { a.setInt("pose", 7); }, "PoseOther", 3},
      {"int less", [&] { a.setInt("pose", 0); }, "Idle", 0},
      {"float greater", [&] { a.setFloat("speed", 2.5f); }, "Fast", 4},
      {"float less", [&] { a.setFloat("speed", 1.0f); }, "Idle", 0},
  };
  for (const Step& s : steps) {
    s.change();
    t.frames(1);
    EXPECT_EQ(a.currentState(), s.state) << s.what;
    EXPECT_EQ(probe->count, s.count) << s.what;
  }
  EXPECT_EQ(a.getInt("pose"), 0);
  EXPECT_FLOAT_EQ(a.getFloat("speed"), 1.0f);
  EXPECT_FALSE(a.getBool("open"));
}

TEST_F(AnimatorFixture, ATriggerFiresOneTransitionAndAfterClipEndWaitsForTheClip) {
  Animator& a = animated("AnimMachine");
  t.frames(1);
  a.setTrigger("shoot");
  t.frames(1);
  EXPECT_EQ(a.currentState(), "Shot");
  // The new state plays from time 0 in the very frame that enters it, so the first key is already
  // written.
  EXPECT_EQ(probe->amount, 0.0f);
  t.frames(14);  // 14/60 s of the 0.25 s clip
  EXPECT_EQ(a.currentState(), "Shot") << "the trigger was used up: no restart from the any-state transition";
  EXPECT_LT(probe->amount, 1.0f);
  // The fifteenth step makes 15/60 = 0.25 s. The end of the clip and the transition fall in one
  // frame, and the last key must be written before Idle takes over.
  t.frames(1);
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_EQ(probe->amount, 1.0f) << "the clip reached its last key as it was left";
  a.setTrigger("shoot");
  a.setTrigger("shoot");
  t.frames(1);
  EXPECT_EQ(a.currentState(), "Shot");
  // Fifteen frames finish the clip and one more runs in Idle; a trigger that counted its calls
  // would start Shot again in that last frame.
  t.frames(16);
  EXPECT_EQ(a.currentState(), "Idle") << "setting a trigger twice still fires once";
}

TEST_F(AnimatorFixture, PlaySwitchesAtOnceAndAnUnknownStateIsReported) {
  Animator& a = animated("AnimMachine");
  // No frame has run yet, so play has to switch by itself without waiting for the next update.
  a.play("Rest");
  EXPECT_EQ(a.currentState(), "Rest");
  t.frames(1);
  EXPECT_EQ(probe->count, 5);
  t.log.expectError("play(\"Sleep\"): controller \"AnimMachine\" has no such state; it stays in \"Rest\"");
  a.play("Sleep");
  EXPECT_EQ(a.currentState(), "Rest");
  a.play("Shot");
  // Brings Shot to 9/60 s of its 0.25 s, so a play that ignored the state already running would
  // leave the amount above 0.
  t.frames(10);
  a.play("Shot");  // from the start again
  t.frames(1);
  EXPECT_EQ(probe->amount, 0.0f);
}

TEST_F(AnimatorFixture, ADisabledAnimatorIsFrozenWhereItIsAndGoesOnWhenEnabled) {
  ASSERT_TRUE(t.world->loadSceneNow("AnimFadePanel"));
  auto* panel = t.world->findByName("Panel");
  auto* a = panel->getBehaviour<Animator>();
  auto* p = panel->getBehaviour<AnimProbe>();
  t.frames(10);
  a->setEnabled(false);
  // Ten frames are 9/60 s into the fade, well before its end, so any movement while it is off
  // would show.
  const float held = p->color.a;
  const float time = a->stateTime();
  p->color.a = 0.9f;  // what code writes while it is off stays
  t.frames(60);
  EXPECT_EQ(p->color.a, 0.9f);
  EXPECT_EQ(a->stateTime(), time);
  a->setEnabled(true);
  t.frames(1);
  // The fade takes 0.5 s, so a frame adds (1/60) / 0.5 = 1/30 of alpha. The value follows the
  // animator's clock, and the 0.9 written in between is overwritten.
  EXPECT_NEAR(p->color.a, held + 1.0f / 30.0f, 1e-5) << "one frame on from where it stopped";
  panel->setActive(false);
  t.frames(60);
  panel->setActive(true);
  // An inactive object holds the clock just as a disabled animator does: of all the frames since
  // the first stop only one has counted.
  EXPECT_NEAR(a->stateTime(), time + 1.0f / 60.0f, 1e-6);
}

TEST_F(AnimatorFixture, EventsCallMethodsByNameOnTheObjectAsTheirTimesPass) {
  Animator& a = animated("AnimEvents", true);
  t.frames(1);  // frame 1: enters, the event at 0 fires
  EXPECT_EQ(heard->heard, (std::vector<std::string>{"ping@1"}));
  t.frames(30);  // frame 16 reaches 0.25 s, frame 31 0.5 s: the event at the end, then the one at the start
  EXPECT_EQ(heard->heard, (std::vector<std::string>{"ping@1", "take2@16", "ping@31", "ping@31"}));
  heard->heard.clear();
  a.useRealTime = true;             // real time: a frame is not capped at a third of a second
  t.backend.setFrameSeconds(1.25);  // one long frame, from 0.5 s to 1.75 s, passes several loops
  // Starting at 0.5 s, the frame passes 0.75 (take), 1.0 (the end and the start, two pings), 1.25
  // (take), 1.5 (two pings) and 1.75 (take): seven calls in the order of their times, all within
  // frame 32.
  t.frames(1);
  EXPECT_EQ(heard->heard, (std::vector<std::string>{"take2@32", "ping@32", "ping@32", "take2@32", "ping@32",
                                                    "ping@32", "take2@32"}));
  t.backend.setFrameSeconds(1.0 / 60.0);
  t.log.expectError(
      "clip \"clip of state \"Quiet\"\", event \"Nobody\": no component of this object has that method");
  a.setTrigger("stop");
  // Enough frames to show that the unknown method is reported once and that the state carries on
  // after it.
  t.frames(10);
  EXPECT_EQ(t.log.errors().size(), 1u);
  EXPECT_EQ(a.currentState(), "Quiet");
}

TEST_F(AnimatorFixture, ALoopingStateKeepsItsPrecisionAfterHours) {
  Animator& a = animated("AnimSpin");
  a.useRealTime = true;
  t.frames(1);
  t.backend.setFrameSeconds(3600.0);
  t.frames(10);  // ten hours
  // The clock of a looping state is folded back to a small value instead of growing to 36000 s,
  // which is what keeps single frames precise.
  EXPECT_GE(a.stateTime(), 0.5f);
  EXPECT_LT(a.stateTime(), 1.0f);
  t.backend.setFrameSeconds(1.0 / 60.0);
  // Near 36000 s floats are 1/256 s apart, so adding 1/60 s would move such a clock by 4/256 =
  // 0.015625 s. At 720 degrees a second that is the 11.25 mentioned below, against 12 for the true
  // step.
  t.frames(1);
  // 12 degrees; a clock at ten hours in single precision would land on 11.25.
  EXPECT_NEAR(a.object().localRotation(), 12.0f, 1e-3f);
}

TEST_F(AnimatorFixture, GameTimeIsTheDefaultClockAndRealTimeRunsThroughAPause) {
  Animator& game = animated("AnimMachine");
  auto* gameProbe = probe;
  Animator& real = animated("AnimMachine");
  real.useRealTime = true;
  t.frames(1);
  game.play("Shot");
  real.play("Shot");
  // Stops game time only, so the two animators, otherwise alike, now differ by their clock alone.
  t.world->time().setTimeScale(0);
  t.frames(10);
  EXPECT_EQ(gameProbe->amount, 0.0f);
  // Ten frames give nine steps, since the first enters the state at 0: 0.15 s of a 0.25 s clip is
  // 0.6.
  EXPECT_NEAR(probe->amount, 9.0f / 60.0f / 0.25f, 1e-5);
}

TEST_F(AnimatorFixture, ParameterMistakesAreReportedOnceAndChangeNothing) {
  Animator& a = animated("AnimMachine");
  t.log.expectError("setBool(\"opened\"): controller \"AnimMachine\" has no such parameter");
  t.log.expectError("setInt(\"open\"): the parameter is a bool, not a int");
  // Three rounds of two wrong calls make six mistakes, but each kind is logged only the first
  // time.
  for (int i = 0; i < 3; ++i) {
    a.setBool("opened", true);
    a.setInt("open", 1);
  }
  EXPECT_EQ(t.log.errors().size(), 2u);
  EXPECT_EQ(a.getInt("open"), 0);
  EXPECT_FALSE(a.getBool("open"));
  t.frames(1);
  EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorFixture, AMissingChildOrComponentSkipsItsTrackAndSaysSo) {
  auto& o = t.world->createObject("Bare");
  auto& a = o.addComponent<Animator>();
  a.controller = "AnimFade";
  t.log.expectError("clip \"AnimFadeIn\", track \"AnimProbe.color.a\": no AnimProbe on /Bare");
  // The closing quote is left out on purpose: this one text covers both "Badge" and "Badge/Dot",
  // which is how two expectations account for three errors.
  t.log.expectError("no child \"Badge");
  t.frames(40);
  EXPECT_EQ(o.localScale(), (eng::Vec3{1, 1, 1})) << "the other tracks still play";
  EXPECT_EQ(t.log.errors().size(), 3u) << "the probe, the badge and the dot, once each";
}

TEST_F(AnimatorFixture, TheSceneCheckerReportsTracksWhoseTargetIsMissing) {
  auto& o = t.world->createObject("Bare");
  o.addComponent<AnimProbe>();
  auto& a = o.addComponent<Animator>();
  a.controller = "AnimFade";
  eng::ContractReport report;
  // Called directly without running a frame, so the problems have to be found from the controller
  // and the object tree alone. The probe on the root leaves only the tracks of the children to
  // report.
  a.type().contract(a, report);
  EXPECT_EQ(
      report.problems(),
      (std::vector<std::string>{
          "/Bare: component Animator, controller \"AnimFade\", state \"FadeIn\", track \"active\": no child "
          "\"Badge\"",
          "/Bare: component Animator, controller \"AnimFade\", state \"FadeIn\", track "
          "\"AnimProbe.offset.y\": no "
          "child \"Badge/Dot\""}));
  // With the children in place the check gets one step further: the badge's own track is
  // satisfied, and the dot is now found but has no probe for its offset.
  auto& badge = t.world->createObject("Badge", &o);
  t.world->createObject("Dot", &badge);
  eng::ContractReport again;
  a.type().contract(a, again);
  EXPECT_EQ(again.problems(),
            (std::vector<std::string>{"/Bare: component Animator, controller \"AnimFade\", state "
                                      "\"FadeIn\", track \"AnimProbe.offset.y\": no AnimProbe on "
                                      "/Bare/Badge/Dot"}));
}

TEST_F(AnimatorFixture, ASceneWhoseControllerIsBrokenDoesNotLoad) {
  t.log.expectError("AnimBrokenController.json: /Panel, component Animator, field \"controller\": ");
  EXPECT_FALSE(t.world->loadSceneNow("AnimBrokenController"));
  // One error has to carry the whole chain from the scene through the controller and its state to
  // the clip file, track and key; the checks below look for its parts in that single message.
  ASSERT_EQ(t.log.errors().size(), 1u);
  EXPECT_NE(t.log.errors()[0].find("AnimBroken.json: state \"Only\", clip \"AnimBrokenClip\": "),
            std::string::npos)
      << t.log.errors()[0];
  EXPECT_NE(
      t.log.errors()[0].find("AnimBrokenClip.json: track 1 \"AnimProbe.color.a\", key 2: expected a number"),
      std::string::npos)
      << t.log.errors()[0];
}

}  // namespace
