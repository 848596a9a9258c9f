/*
 * Checks on which frame a suspended routine resumes and what ends it early. The table-driven part
 * starts one coroutine on frame 3, steps a test world and compares the resume frame with the start
 * frame. The ownership part uses an endless coroutine that counts one step per frame, so a count
 * that stands still shows the routine has ended. Both rely on the first step running inside
 * startRoutine, before another frame passes.
 */
#include "engine/core/routine.hpp"

#include "support/test_world.hpp"

#include "engine/core/registry.hpp"

#include <gtest/gtest.h>

namespace {

using testsupport::TestWorld;

// Runs one routine that waits once and records the frame it resumed on.
class Waiter : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Waiter>&) {}

  int startedOn = -1;
  int resumedOn = -1;
  bool flag = false;
  int steps = 0;

  // Reads only kind and seconds from its argument. startedOn is written before the suspension and
  // resumedOn after it, so their difference is the length of the wait in frames.
  eng::Routine waitOnce(eng::RoutineWait wait) {
    startedOn = static_cast<int>(time().frameCount());
    ++steps;
    switch (wait.kind) {
      case eng::RoutineWait::Kind::RealSeconds:
        co_await eng::WaitRealSeconds{wait.seconds};
        break;
      case eng::RoutineWait::Kind::GameSeconds:
        co_await eng::WaitGameSeconds{wait.seconds};
        break;
      case eng::RoutineWait::Kind::Frame:
        co_await eng::WaitFrame{};
        break;
      case eng::RoutineWait::Kind::Until: {
        // The predicate reads flag through the captured this, so a test can end the wait from
        // outside, and the Waiter has to exist whenever the predicate is called.
        const eng::WaitUntil flagSet{[this] { return flag; }};
        co_await flagSet;
        break;
      }
      case eng::RoutineWait::Kind::None:
        break;
    }
    resumedOn = static_cast<int>(time().frameCount());
    ++steps;
  }
  // Counts its steps outside the behaviour, which may be gone before the test reads them.
  static inline int foreverSteps = 0;
  eng::Routine forever() {
    for (;;) {
      ++steps;
      ++foreverSteps;
      co_await eng::WaitFrame{};
    }
  }
};
ENGINE_REGISTER_TYPE(Waiter);

struct WaitCase {
  const char* name;
  eng::RoutineWait::Kind kind;
  double seconds;
  float timeScale;
  int expectedFrames;  // frames after the start frame; -1: still waiting after 200 frames
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const WaitCase& row, std::ostream* out) { *out << row.name; }

class RoutineWaits : public testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumeOnTheExpectedFrame) {
  const WaitCase& c = GetParam();
  TestWorld t;
  t.frames(3);  // start from a frame that is not the first
  auto& w = t.world->createObject("w").addComponent<Waiter>();
  t.world->time().setTimeScale(c.timeScale);
  w.startRoutine(w.waitOnce({c.kind, c.seconds, {}}));
  EXPECT_EQ(w.steps, 1) << "the first step runs inside the start call";
  const int start = w.startedOn;
  // The cap ends the loop for a row that never resumes; the longest finite row needs 60 frames.
  for (int i = 0; i < 200 && w.resumedOn < 0; ++i) {
    // The flag is set between frames 9 and 10. The routine started on frame 3 and resumes on 10,
    // which gives the 7 in the table.
    if (c.kind == eng::RoutineWait::Kind::Until && t.world->time().frameCount() == 9) w.flag = true;
    t.frame();
  }
  if (c.expectedFrames < 0)
    EXPECT_EQ(w.resumedOn, -1) << c.name;
  else
    EXPECT_EQ(w.resumedOn - start, c.expectedFrames) << c.name;
}

using K = eng::RoutineWait::Kind;
// At 1/60 s a frame, 0.5 s takes 30 frames; at scale 0.5 game time gathers half as fast, hence 60.
// A wait of 0.001 s still costs one frame, and so does a game wait of zero.
INSTANTIATE_TEST_SUITE_P(Table, RoutineWaits,
                         testing::Values(WaitCase{"real 0.5 s at scale 1", K::RealSeconds, 0.5, 1, 30},
                                         WaitCase{"real 0.5 s while paused", K::RealSeconds, 0.5, 0, 30},
                                         WaitCase{"real 0.5 s at scale 2", K::RealSeconds, 0.5, 2, 30},
                                         WaitCase{"game 0.5 s at scale 1", K::GameSeconds, 0.5, 1, 30},
                                         WaitCase{"game 0.5 s at scale 0.5", K::GameSeconds, 0.5, 0.5f, 60},
                                         WaitCase{"game 0.5 s while paused", K::GameSeconds, 0.5, 0, -1},
                                         WaitCase{"real wait shorter than a frame", K::RealSeconds, 0.001, 1,
                                                  1},
                                         WaitCase{"game wait of zero", K::GameSeconds, 0, 0, 1},
                                         WaitCase{"one frame", K::Frame, 0, 1, 1},
                                         WaitCase{"one frame while paused", K::Frame, 0, 0, 1},
                                         WaitCase{"until a flag set before frame 10", K::Until, 0, 1, 7}),
                         [](const testing::TestParamInfo<WaitCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // names must be unique, so two rows may not differ in punctuation
                           // alone.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(RoutineOwnership, EndsWithItsObjectAndWithStopAllButNotWhenDisabled) {
  struct Case {
    const char* what;
    void (*act)(eng::Object&, Waiter&);
    bool keepsRunning;
  };
  const Case cases[] = {
      {"destroyed", [](eng::Object& o, Waiter&) { o.destroy(); }, false},
      {"deactivated", [](eng::Object& o, Waiter&) { o.setActive(false); }, false},
      {"parent deactivated", [](eng::Object& o, Waiter&) { o.parent()->setActive(false); }, false},
      {"stop all", [](eng::Object&, Waiter& w) { w.stopAllRoutines(); }, false},
      {"behaviour disabled", [](eng::Object&, Waiter& w) { w.setEnabled(false); }, true},
      {"time scale 0", [](eng::Object& o, Waiter&) { o.world().time().setTimeScale(0); }, true},
  };
  for (const Case& c : cases) {
    TestWorld t;
    auto& parent = t.world->createObject("parent");
    auto& o = t.world->createObject("o", &parent);
    auto& w = o.addComponent<Waiter>();
    // The counter is static and shared by the cases, so each one starts it from zero.
    Waiter::foreverSteps = 0;
    w.startRoutine(w.forever());
    t.frames(2);
    // This is 3: one step in the start call and one in each of two frames. A surviving routine
    // then reaches 6.
    const int before = Waiter::foreverSteps;
    c.act(o, w);
    t.frames(3);
    // A destroy takes effect at the end of its frame, so one more step may run.
    if (c.keepsRunning)
      EXPECT_EQ(Waiter::foreverSteps, before + 3) << c.what;
    else
      EXPECT_LE(Waiter::foreverSteps, before + 1) << c.what;
  }
}

TEST(RoutineOwnership, ReactivatingDoesNotRestartAndStartingOnAnInactiveObjectIsRefused) {
  TestWorld t;
  auto& o = t.world->createObject("o");
  auto& w = o.addComponent<Waiter>();
  w.startRoutine(w.forever());
  o.setActive(false);
  o.setActive(true);
  // One step so far, from the start call. No frame ran while the object was inactive, and the
  // routine has ended all the same.
  const int before = w.steps;
  t.frames(3);
  EXPECT_EQ(w.steps, before);

  o.setActive(false);
  w.startRoutine(w.forever());
  EXPECT_EQ(w.steps, before) << "no step may run on an inactive object";
  EXPECT_TRUE(t.log.saw("routine not started"));
}

TEST(RoutineOwnership, IndependentRoutinesRunSideBySide) {
  TestWorld t;
  auto& w = t.world->createObject("o").addComponent<Waiter>();
  w.startRoutine(w.forever());
  w.startRoutine(w.forever());
  t.frames(4);
  // Both routines add to one counter: two first steps, then two per frame for four frames, 10 in
  // all.
  EXPECT_EQ(w.steps, 2 + 2 * 4);
}

}  // namespace
