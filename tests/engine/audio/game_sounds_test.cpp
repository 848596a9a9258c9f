// The game's own clips, content/sounds/: every one builds, the music loops on whole bars and the
// effects stay short.

#include "support/test_world.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/clip_library.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GameSounds, EveryClipBuildsWithinFullScaleAndMusicIsLongerThanEffects) {
  eng::ClipLibrary library;
  std::vector<std::string> problems;
  library.load(testsupport::projectContent() + "/sounds", problems);
  EXPECT_TRUE(problems.empty()) << problems.front();
  struct Row {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Row rows[] = {
      {"MenuSong", 12, 60}, {"WorldSong", 12, 60}, {"SadSong", 12, 60},         {"Star", 0.1, 1.5},
      {"Death", 0.1, 1.5},  {"Dash", 0.1, 1.5},    {"Click", 0.02, 0.5},        {"Switch", 0.1, 1.5},
      {"Door", 0.1, 1.5},   {"Shot", 0.05, 1.0},   {"PlatformClose", 0.1, 1.5},
  };
  for (const Row& r : rows) {
    const auto clip = library.find(r.name);
    ASSERT_NE(clip, nullptr) << r.name;
    EXPECT_GE(clip->seconds(), r.minSeconds) << r.name;
    EXPECT_LE(clip->seconds(), r.maxSeconds) << r.name;
    float peak = 0;
    for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.1f) << r.name << " is nearly silent";
    EXPECT_LE(peak, 0.98f + 1e-6f) << r.name;
  }
  // A looping song must not click where it wraps.
  for (const char* song : {"MenuSong", "WorldSong", "SadSong"}) {
    const auto& s = library.find(song)->samples();
    EXPECT_LT(std::abs(s.front() - s.back()), 0.02f) << song;
  }
}

}  // namespace
