/*
 * Checks how ClipLibrary turns a folder of sound files into clips. load() only lists the names and
 * reports clashes; the building comes later, through wait(), buildAll(), buildNext() or the
 * workers, and until then a name is pending and find() gives null. Build failures gather inside
 * the library and takeProblems() hands them over once. Each test writes its own files into a
 * folder declared ahead of the library, so the folder is destroyed after it.
 */
#include "engine/audio/clip_library.hpp"

#include "support/test_world.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/wav_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace {

using eng::ClipLibrary;

struct Folder {
  void write(const std::string& file, const std::string& bytes) const {
    // Binary mode keeps the bytes of a WAV file as they are. The stream is a temporary, so the
    // file is flushed and closed when the statement ends, before a library can list it.
    std::ofstream(dir.path() + "/" + file, std::ios::binary) << bytes;
  }
  // A synthesised clip of `beats` seconds of one tone.
  void tone(const std::string& name, int beats = 1) const {
    // The literal is cut inside the notes so that the length can go in: beats = 3 gives "A4:3".
    write(name + ".json",
          R"({"format": "starwisp-sound", "version": 1, "voices": [{"wave": "sine", "notes": "A4:)" +
              std::to_string(beats) + R"("}]})");
  }
  testsupport::TempFolder dir;
};

TEST(ClipLibrary, LoadsSynthesisedAndWavClipsAndReportsTheFilesItCannot) {
  Folder f;
  const std::vector<float> ramp{0.0f, 0.25f, 0.5f, 0.75f};
  f.write("Recorded.wav", eng::WavFile::encode(ramp, eng::AudioClip::kSampleRate));
  f.write("Tone.json",
          R"({"format": "starwisp-sound", "version": 1, "voices": [{"wave": "sine", "notes": "A4:0.1"}]})");
  // Has the same base name as Tone.json, so only one of the two can give the clip "Tone"; the
  // message names this one as the loser.
  f.write("Tone.wav", eng::WavFile::encode(ramp, eng::AudioClip::kSampleRate));
  f.write("Broken.json",
          R"({"format": "starwisp-sound", "version": 1, "voices": [{"wave": "sine", "notes": "Q4:1"}]})");
  // Carries the RIFF and WAVE marks but no format chunk, so it is listed as a clip and fails only
  // when built.
  f.write("Noise.wav", "RIFF....WAVEjunk");
  f.write("notes.txt", "not a clip");

  ClipLibrary library;
  std::vector<std::string> problems;
  library.load(f.dir.path(), problems);
  // Name clashes are found while listing the folder; nothing is built yet.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Tone.wav: another file already gives the clip \"Tone\""), std::string::npos)
      << problems[0];
  // Recorded, Tone, Broken and Noise. The text file is not a clip, and the second Tone adds no
  // name.
  EXPECT_EQ(library.size(), 4u);
  EXPECT_TRUE(library.pending("Tone"));
  EXPECT_EQ(library.find("Tone"), nullptr);
  EXPECT_FALSE(library.has("notes"));

  ASSERT_NE(library.wait("Recorded"), nullptr);
  EXPECT_EQ(library.find("Recorded")->frames(), 4u);
  EXPECT_NEAR(library.find("Recorded")->samples()[3], 0.75f, 1e-4);
  EXPECT_TRUE(library.takeProblems().empty());

  // Build failures are reported once each, in the order they happened.
  library.buildAll();
  EXPECT_NE(library.find("Tone"), nullptr);
  EXPECT_EQ(library.find("Broken"), nullptr);
  // Waiting for a clip that has failed returns null instead of blocking.
  EXPECT_EQ(library.wait("Broken"), nullptr);
  EXPECT_FALSE(library.has("Broken"));
  // The two that failed have left the library, so Recorded and Tone remain.
  EXPECT_EQ(library.size(), 2u);
  problems = library.takeProblems();
  ASSERT_EQ(problems.size(), 2u);
  // The smaller file is built first.
  EXPECT_NE(problems[0].find("Noise.wav: no \"fmt \" chunk"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("Broken.json: voice 1, note 1 \"Q4:1\", pitch \"Q4\""), std::string::npos)
      << problems[1];
  EXPECT_TRUE(library.takeProblems().empty());

  ClipLibrary missing;
  // A folder that does not exist gives an empty library.
  missing.load(f.dir.path() + "/none", problems);
  EXPECT_EQ(missing.size(), 0u);
}

TEST(ClipLibrary, AClipWantedNowIsBuiltFirstThenTheSceneClipsInTheOrderTheyWereNamedThenTheSmallest) {
  Folder f;
  const std::vector<std::string> names{"A", "B", "C", "D", "E", "Aaa"};
  // The note "A4:10" is one character longer than "A4:1", which is enough to make Aaa the largest
  // file.
  for (const std::string& name : names) f.tone(name, name == "Aaa" ? 10 : 1);  // Aaa: the largest file
  // Deferred leaves the building to the buildNext() calls below, so the order can be watched one
  // step at a time.
  ClipLibrary library(ClipLibrary::Building::Deferred);
  std::vector<std::string> problems;
  library.load(f.dir.path(), problems);
  library.prefer("C");
  library.prefer("B");
  library.prefer("C");  // already preferred: keeps its place
  library.prioritise("E");
  // A name the library does not have is passed over and does not disturb the order.
  library.prioritise("nothing");
  std::vector<std::string> order;
  while (library.buildNext())
    for (const std::string& name : names)
      if (library.find(name) && std::find(order.begin(), order.end(), name) == order.end())
        order.push_back(name);
  // E was wanted now, C and B were preferred in that order, and the rest go by size. A and D are
  // equally large and come in name order; Aaa, which would sort before D by name, comes last by
  // size.
  EXPECT_EQ(order, (std::vector<std::string>{"E", "C", "B", "A", "D", "Aaa"}));
  EXPECT_FALSE(library.pending("A"));
}

TEST(ClipLibrary, WorkersBuildEveryClipUnaskedAndAWaitGetsTheSameClip) {
  Folder f;
  for (const char* name : {"One", "Two", "Three"}) f.tone(name, 3);
  ClipLibrary library(ClipLibrary::Building::InBackground);
  std::vector<std::string> problems;
  library.load(f.dir.path(), problems);
  library.startWorkers();
  const auto two = library.wait("Two");
  ASSERT_NE(two, nullptr);
  EXPECT_GT(two->seconds(), 2.5);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Polls pending() and leaves wait() alone, so that nothing here asks for these two clips. The
  // deadline makes a stuck worker fail the test instead of hanging it.
  while ((library.pending("One") || library.pending("Three")) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_NE(library.find("One"), nullptr);
  EXPECT_NE(library.find("Three"), nullptr);
  // The same pointer as wait() gave: the clip was not built a second time or replaced.
  EXPECT_EQ(library.find("Two"), two);
  EXPECT_TRUE(library.takeProblems().empty());
}

TEST(ClipLibrary, ALibraryGoneBeforeItsWorkersFinishLeavesNothingRunning) {
  Folder f;
  for (int i = 0; i < 12; ++i) f.tone("Long" + std::to_string(i), 60);
  std::vector<std::string> problems;
  {
    ClipLibrary library(ClipLibrary::Building::InBackground);
    library.load(f.dir.path(), problems);
    // The block ends right after this, so the library is destroyed with up to twelve 60 s clips
    // still to be built.
    library.startWorkers();
  }
  // A fresh library of the same files builds them again: nothing half-built was kept.
  ClipLibrary again;
  again.load(f.dir.path(), problems);
  const auto clip = again.wait("Long11");
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->seconds(), 50.0);
  EXPECT_TRUE(problems.empty());
  EXPECT_TRUE(again.takeProblems().empty());
}

}  // namespace
