/*
 * Input recorded from a backend must come back the same when replayed, and a malformed replay must
 * be refused with a message that points at its line. A scripted headless backend feeds a recorder,
 * which saves a file; the file is loaded as replay data, and a replay backend plays it over
 * another headless one. What is set on a headless backend shows in the next beginFrame, so the
 * tests set it first. The parser is also given texts directly, without a file.
 */
#include "support/scratch.hpp"

#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/recording_backend.hpp"
#include "engine/platform/replay_backend.hpp"

#include <gtest/gtest.h>

namespace {

// The engine's replay format under a word of the test's own: the game's is its own business.
constexpr const char* kMagic = "test-replay";

std::string freshDir(const std::string& name) { return testsupport::testFolder(name); }

TEST(Replay, RecordingPlaysBackFrameForFrame) {
  const std::string dir = freshDir("roundtrip");
  const std::string file = dir + "/run.replay";
  // Pointer script: frame -> (down, position); window frames of uneven length.
  struct Step {
    bool down;
    eng::Vec2 at;
    double dt;
  };
  // Frames 2, 4 and 5 change what is recorded: a press, a move while down and a release. Frame 3
  // holds still, and frame 6 moves with the pointer up.
  const std::vector<Step> script = {{false, {0, 0}, 1 / 60.0},     {true, {100, 200}, 1 / 60.0},
                                    {true, {100, 200}, 0.02},      {true, {140, 260}, 1 / 60.0},
                                    {false, {140, 260}, 1 / 60.0}, {false, {900, 5}, 0.03}};
  eng::HeadlessBackend real;
  {
    // The recorder is asked for frames in the device's place and must pass the device's frame time
    // through unchanged.
    eng::RecordingBackend rec(real, file, kMagic);
    for (const Step& s : script) {
      real.setPointer(s.down, s.at);
      real.setFrameSeconds(s.dt);
      EXPECT_DOUBLE_EQ(rec.beginFrame().realSeconds, s.dt);
    }
    ASSERT_TRUE(rec.save());
  }
  std::string error;
  auto data = eng::ReplayData::load(file, kMagic, error);
  ASSERT_TRUE(data) << error;
  // Frames count from 1, so six script rows end at frame 6.
  EXPECT_EQ(data->endFrame, script.size());
  EXPECT_EQ(data->events.size(), 3u);  // down, move, up: holding still writes nothing

  eng::HeadlessBackend other;
  other.setPointer(true, {1, 1});  // the live pointer is ignored
  eng::ReplayBackend play(other, *data);
  for (std::size_t i = 0; i < script.size(); ++i) {
    const eng::FrameInput input = play.beginFrame();
    const bool down = input.pointerDown;
    const eng::Vec2 at = input.pointerPosition;
    EXPECT_DOUBLE_EQ(input.realSeconds, script[i].dt) << "frame " << i + 1;
    EXPECT_EQ(down, script[i].down) << "frame " << i + 1;
    // The position is compared only while the pointer is down: the move to (900, 5) in the last
    // row writes no event, so the replay cannot give it back.
    if (down) {
      EXPECT_EQ(at, script[i].at) << "frame " << i + 1;
    }
  }
  EXPECT_TRUE(play.finished());
}

TEST(Replay, EscAndFocusLossesActNeitherWhileRecordingNorInAReplay) {
  const std::string dir = freshDir("app_events");
  eng::HeadlessBackend real;
  eng::RecordingBackend rec(real, dir + "/run.replay", kMagic);
  // Both are raised before the frame begins, so this is the frame that would report them if the
  // recorder let them through.
  real.pressBack();
  real.loseFocus();
  const eng::AppEvents recorded = rec.beginFrame().events;
  EXPECT_FALSE(recorded.back);
  EXPECT_FALSE(recorded.focusLost);
  ASSERT_TRUE(rec.save());

  std::string error;
  auto data = eng::ReplayData::load(dir + "/run.replay", kMagic, error);
  ASSERT_TRUE(data) << error;
  eng::HeadlessBackend live;
  eng::ReplayBackend play(live, *data);
  live.pressBack();
  live.loseFocus();
  const eng::AppEvents replayed = play.beginFrame().events;
  EXPECT_FALSE(replayed.back);
  EXPECT_FALSE(replayed.focusLost);
}

TEST(Replay, MalformedFilesNameTheLine) {
  struct Row {
    const char* text;
    const char* expected;  // part of the message
  };
  const Row rows[] = {
      {"", "line 1: expected the header \"test-replay 1\""},
      {"other-replay 1\n", "line 1: expected the header \"test-replay 1\""},
      {"test-replay 2\n", "line 1: this game reads replay version 1"},
      {"test-replay 1\nscreen 0 100\n", "line 2: expected \"screen WIDTH HEIGHT\""},
      {"test-replay 1\n5 down 1\n", "line 2: expected \"FRAME down|up X Y\""},
      {"test-replay 1\n5 down a b\n", "line 2: expected \"FRAME down|up X Y\" with numbers"},
      {"test-replay 1\n5 down 1 2\n3 up 1 2\n", "line 3: frame 3 comes after frame 5"},
      {"test-replay 1\n0 down 1 2\n", "line 2: expected a frame number from 1"},
      {"test-replay 1\n4 dt -1\n", "line 2: expected \"FRAME dt S\""},
      {"test-replay 1\n4 down 1 2\nend 2\n", "line 3: expected \"end FRAME\""},
      {"test-replay 1\nend 9\n10 up 1 2\n", "line 3: nothing may follow \"end\""},
      {"test-replay 1\nframe-seconds nan\n", "line 2: expected \"frame-seconds S\""},
  };
  for (const Row& r : rows) {
    std::string error;
    EXPECT_FALSE(eng::ReplayData::parse(r.text, kMagic, error)) << r.text;
    EXPECT_NE(error.find(r.expected), std::string::npos) << "text: " << r.text << "\ngot: " << error;
  }
  std::string error;
  EXPECT_FALSE(eng::ReplayData::load(freshDir("missing") + "/none.replay", kMagic, error));
  EXPECT_NE(error.find("none.replay does not exist"), std::string::npos) << error;
}

}  // namespace
