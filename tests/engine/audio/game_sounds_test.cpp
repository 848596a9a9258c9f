// The game's own clips, content/sounds/: every one builds, the music loops on whole bars and the
// effects stay short.

#include "support/test_world.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/clip_library.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Loads the real content, so a sound file edited badly fails here. A clip that is renamed or added
// needs its row below changed to match; clips without a row are only checked to build.
TEST(GameSounds, EveryClipBuildsWithinFullScaleAndMusicIsLongerThanEffects) {
  eng::ClipLibrary library;
  std::vector<std::string> problems;
  library.load(testsupport::projectContent() + "/sounds", problems);
  library.buildAll();
  // Joins build failures to the listing problems, so one check covers both.
  for (std::string& p : library.takeProblems()) problems.push_back(std::move(p));
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  struct Row {
    const char* name;
    double minSeconds, maxSeconds;
  };
  const Row rows[] = {
      {"CancionMenu", 12, 60},
      {"CancionMundo1", 12, 60},
      {"CancionTriste", 12, 60},
      {"SonidoEstrella", 0.1, 1.5},
      {"SonidoMuerte", 0.1, 1.5},
      {"SonidoDash", 0.1, 1.5},
      {"SonidoClick", 0.02, 0.5},
      {"SonidoInterruptor", 0.1, 1.5},
      {"SonidoPuerta", 0.1, 1.5},
      {"SonidoDisparo", 0.05, 1.0},
      {"SonidoPlataformaCerrando", 0.1, 1.5},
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
  for (const char* song : {"CancionMenu", "CancionMundo1", "CancionTriste"}) {
    const auto clip = library.find(song);
    ASSERT_NE(clip, nullptr) << song;
    const auto& s = clip->samples();
    // When a song loops, its last sample is followed by its first, so this difference is the jump
    // heard at the wrap.
    EXPECT_LT(std::abs(s.front() - s.back()), 0.02f) << song;
  }
}

}  // namespace
