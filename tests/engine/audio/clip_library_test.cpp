#include "engine/audio/clip_library.hpp"

#include "support/test_world.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/wav_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(ClipLibrary, LoadsSynthesisedAndWavClipsAndReportsTheFilesItCannot) {
  testsupport::TempFolder dir;
  auto write = [&](const std::string& file, const std::string& bytes) {
    std::ofstream(dir.path() + "/" + file, std::ios::binary) << bytes;
  };
  const std::vector<float> ramp{0.0f, 0.25f, 0.5f, 0.75f};
  write("Recorded.wav", eng::WavFile::encode(ramp, eng::AudioClip::kSampleRate));
  write("Tone.json",
        R"({"format": "starwisp-sound", "version": 1, "voices": [{"wave": "sine", "notes": "A4:0.1"}]})");
  write("Tone.wav", eng::WavFile::encode(ramp, eng::AudioClip::kSampleRate));
  write("Broken.json",
        R"({"format": "starwisp-sound", "version": 1, "voices": [{"wave": "sine", "notes": "Q4:1"}]})");
  write("Noise.wav", "RIFF....WAVEjunk");
  write("notes.txt", "not a clip");

  eng::ClipLibrary library;
  std::vector<std::string> problems;
  library.load(dir.path(), problems);
  EXPECT_EQ(library.size(), 2u);
  ASSERT_NE(library.find("Recorded"), nullptr);
  EXPECT_EQ(library.find("Recorded")->frames(), 4u);
  EXPECT_NEAR(library.find("Recorded")->samples()[3], 0.75f, 1e-4);
  ASSERT_NE(library.find("Tone"), nullptr);
  EXPECT_EQ(library.find("Broken"), nullptr);
  EXPECT_EQ(library.find("notes"), nullptr);
  ASSERT_EQ(problems.size(), 3u);
  // Name clashes are found while listing the folder, build failures after, in file order.
  EXPECT_NE(problems[0].find("Tone.wav: another file already gives the clip \"Tone\""), std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("Broken.json: voice 1, note 1 \"Q4:1\", pitch \"Q4\""), std::string::npos)
      << problems[1];
  EXPECT_NE(problems[2].find("Noise.wav: no \"fmt \" chunk"), std::string::npos) << problems[2];

  eng::ClipLibrary missing;
  missing.load(dir.path() + "/none", problems);
  EXPECT_EQ(missing.size(), 0u);
}

}  // namespace
