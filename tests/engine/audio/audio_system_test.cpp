#include "engine/audio/audio_system.hpp"

#include "support/test_world.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/clocked_audio_output.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace {

using eng::AudioSource;
using eng::AudioSystem;

// A world whose backend hands it an output of its own, as a sound device does: its clips are built
// by workers behind the frames. Each test's sounds are files of its own, so that no clip is already
// built in this process.
struct DeviceFixture : ::testing::Test {
  DeviceFixture() {
    std::filesystem::create_directories(content.path() + "/sounds");
    t.emplace(content.path());
    t->backend.setAudioOutput(&device);
  }
  void sound(const std::string& name, const std::string& voices) const {
    std::ofstream(content.path() + "/sounds/" + name + ".json")
        << R"({"format": "starwisp-sound", "version": 1, "voices": [)" << voices << "]}";
  }
  // Long enough that the workers are still at it when the first frame asks for it.
  void song(const std::string& name) const {
    std::string voices;
    for (int v = 0; v < 6; ++v)
      voices += std::string(v ? ", " : "") + R"({"wave": "saw", "lowpass": 2000, "notes": "C3:40"})";
    sound(name, voices);
  }
  AudioSource& source(const std::string& clip) {
    auto& s = t->world->createObject("speaker").addComponent<AudioSource>();
    s.setClip(clip);
    return s;
  }
  AudioSystem& audio() { return t->world->system<AudioSystem>(); }
  eng::MixVoice voice() {
    eng::AudioOutput::Lock lock(device);
    return lock.state().voices.empty() ? eng::MixVoice{} : lock.state().voices.front();
  }
  std::size_t voices() {
    eng::AudioOutput::Lock lock(device);
    return lock.state().voices.size();
  }
  bool silent() const {
    const auto& b = device.lastBlock();
    return std::all_of(b.begin(), b.end(), [](float x) { return x == 0.0f; });
  }
  // Frames until `done` holds (or half a minute of real time goes by); false if it never did.
  bool framesUntil(const std::function<bool()>& done, const std::function<void()>& eachFrame = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      t->frames(1);
      if (eachFrame) eachFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  testsupport::TempFolder content;
  eng::ClockedAudioOutput device;
  std::optional<testsupport::TestWorld> t;
};

TEST_F(DeviceFixture, AClipPlayedBeforeItIsBuiltWaitsSilentlyAndSoundsFromItsStart) {
  song("Song");
  auto& s = source("Song");
  s.play();
  ASSERT_EQ(voices(), 1u);
  EXPECT_TRUE(voice().waiting) << "the first frame did not wait for the song's synthesis";
  EXPECT_TRUE(s.isPlaying());
  bool heldSilent = true;
  ASSERT_TRUE(framesUntil([&] { return !voice().waiting; },
                          [&] {
                            if (voice().waiting)
                              heldSilent = heldSilent && silent() && s.isPlaying() && voice().position == 0;
                          }));
  EXPECT_TRUE(heldSilent) << "a waiting voice sounds nothing, stays at its start and counts as playing";
  // The frame its clip is ready, it sounds from its first sample.
  EXPECT_FALSE(silent());
  EXPECT_LE(voice().position, eng::AudioClip::kSampleRate / 60 + 1);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(DeviceFixture, NothingIsSynthesisedBehindTheFirstFrameThenEverythingIsFromTheSecond) {
  sound("Tick", R"({"wave": "square", "notes": "C5:0.05"})");
  song("Song");
  t->frames(1);
  // However long the first frame stays on screen, no worker has started on a clip.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(audio().clips().pending("Tick"));
  EXPECT_TRUE(audio().clips().pending("Song"));
  EXPECT_TRUE(framesUntil([&] {
    return !audio().clips().pending("Tick") && !audio().clips().pending("Song");
  })) << "the workers build every clip from the second frame on, unasked";
}

TEST_F(DeviceFixture, AWaitingVoiceStoppedOrFailingToBuildEndsWithoutASound) {
  // The broken file is the largest, so it waits behind both songs until it is asked for.
  song("Song1");
  song("Song2");
  std::string padding;
  for (int v = 0; v < 8; ++v) padding += R"({"wave": "sine", "notes": "C4:1"}, )";
  sound("Zbroken", padding + R"({"wave": "sine", "notes": "Q4:1"})");
  t->log.expectError("Zbroken.json: voice 9, note 1 \"Q4:1\"");
  auto& song = source("Song1");
  song.play();
  song.stop();
  auto& broken = source("Zbroken");
  broken.play();
  EXPECT_TRUE(broken.isPlaying());
  ASSERT_TRUE(framesUntil([&] { return !broken.isPlaying(); }, [&] { EXPECT_TRUE(silent()); }));
  EXPECT_EQ(t->log.errors().size(), 1u);
  ASSERT_TRUE(framesUntil([&] { return audio().clip("Song1") != nullptr; }));
  t->frames(2);
  EXPECT_EQ(voices(), 0u);
  EXPECT_TRUE(silent());
  EXPECT_FALSE(song.isPlaying());
}

TEST_F(DeviceFixture, VoicesMoveToAnOutputThatOpensLaterAndPlayOnFromWhereTheyWere) {
  sound("Tone", R"({"wave": "sine", "notes": "A4:4"})");
  auto& s = source("Tone");
  s.play();
  ASSERT_TRUE(framesUntil([&] { return voice().position > 0; }));
  t->frames(10);
  const std::size_t before = voice().position;
  eng::ClockedAudioOutput later;
  t->backend.setAudioOutput(&later);
  t->frames(1);
  {
    eng::AudioOutput::Lock lock(later);
    ASSERT_EQ(lock.state().voices.size(), 1u);
    EXPECT_GT(lock.state().voices.front().position, before);
    EXPECT_LE(lock.state().voices.front().position, before + 2 * eng::AudioClip::kSampleRate / 60);
  }
  EXPECT_EQ(voices(), 0u) << "nothing is left on the old output";
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  t->frames(2);
  {
    eng::AudioOutput::Lock lock(later);
    EXPECT_TRUE(lock.state().voices.empty());
  }
  t->backend.setAudioOutput(&device);  // `later` goes before the world
  t->frames(1);
}

}  // namespace
