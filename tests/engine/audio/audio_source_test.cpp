/*
 * Plays clips through AudioSource components in a test world and checks what reaches the mixer.
 * Frames drive the clock: each one mixes the next 1/60 s of sound, so the tests count time in
 * frames, and the 0.5 s Beep is over after 30 of them. State is read from two sides, the source's
 * own isPlaying() and the voices in the output, which are read under the output's lock. The block
 * mixed last shows whether anything sounded. Several frame counts sit just either side of a clip's
 * end, so a small change to one can move its check across that end.
 */
#include "engine/audio/audio_source.hpp"

#include "support/test_world.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/clocked_audio_output.hpp"
#include "engine/core/registry.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using eng::AudioSource;
using eng::AudioSystem;
using eng::ClockedAudioOutput;
using testsupport::TestWorld;

// content/test/sounds: Beep lasts exactly 0.5 s, Hum 1 s.
struct AudioFixture : ::testing::Test {
  // The object belongs to the world, so the reference is good only while that object lives.
  // Setting the clip does not start it.
  AudioSource& source(const std::string& clip, const std::string& name = "speaker") {
    auto& s = t.world->createObject(name).addComponent<AudioSource>();
    s.setClip(clip);
    return s;
  }
  AudioSystem& audio() { return t.world->system<AudioSystem>(); }
  // The cast is to a reference, so an output of another kind throws std::bad_cast instead of
  // giving null.
  ClockedAudioOutput& output() { return dynamic_cast<ClockedAudioOutput&>(audio().output()); }
  std::size_t voices() {
    // The lock lasts until the return, by which time the size has been copied out.
    eng::AudioOutput::Lock lock(audio().output());
    return lock.state().voices.size();
  }
  bool silent() {
    const auto& b = output().lastBlock();
    // all_of is true for an empty range, so without the first test an output that has mixed
    // nothing would pass as silent.
    return !b.empty() && std::all_of(b.begin(), b.end(), [](float x) { return x == 0.0f; });
  }
  TestWorld t;
};

TEST_F(AudioFixture, WithoutADeviceAClipIsBuiltWhenFirstAskedFor) {
  ASSERT_NE(audio().clip("Beep"), nullptr);
  EXPECT_EQ(audio().clip("Beep")->frames(), eng::AudioClip::kSampleRate / 2);
  // Both clips of the content folder count, though only Beep was asked for.
  EXPECT_EQ(audio().clips().size(), 2u);
}

TEST_F(AudioFixture, IsPlayingEndsWithTheClipOnTheFrameClock) {
  auto& s = source("Beep");
  t.frames(1);
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  t.frames(2);
  EXPECT_FALSE(silent());
  t.frames(27);  // 29/60 s of the 0.5 s clip
  EXPECT_TRUE(s.isPlaying());
  // 31 frames since play() make 0.517 s, one frame past the 30 that the clip fills.
  t.frames(2);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(voices(), 0u);
  t.frames(1);
  EXPECT_TRUE(silent());
}

TEST_F(AudioFixture, ALoopingSourcePlaysOnUntilStopped) {
  auto& s = source("Beep");
  s.loop = true;
  s.play();
  // 2 s, four times the clip's length, so only looping can keep it going.
  t.frames(120);
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  t.frames(2);
  EXPECT_EQ(voices(), 0u);
  EXPECT_TRUE(silent());
}

TEST_F(AudioFixture, OneShotsOverlapWhatAlreadySoundsAndFollowTheSourceVolume) {
  auto& s = source("Hum");
  s.play();
  t.frames(10);
  s.playOneShot("Beep", 0.5f);
  s.playOneShot("Beep", 0.5f);
  EXPECT_EQ(voices(), 3u);
  // The source volume multiplies each one-shot's own scale, also for voices that have already
  // started: 0.6 * 0.5 = 0.3, while the clip begun by play() gets the plain 0.6.
  s.setVolume(0.6f);
  t.frames(1);
  {
    eng::AudioOutput::Lock lock(audio().output());
    const auto& v = lock.state().voices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_FLOAT_EQ(v[0].gain, 0.6f);
    EXPECT_FLOAT_EQ(v[1].gain, 0.3f);
    EXPECT_FLOAT_EQ(v[2].gain, 0.3f);
  }
  t.frames(31);  // the one-shots end after 0.5 s; the song goes on, and play() is still what counts
  EXPECT_EQ(voices(), 1u);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioFixture, OneShotsAloneDoNotCountAsPlaying) {
  // With no clip of its own the source can still sound a one-shot, which adds a voice but leaves
  // isPlaying() false.
  auto& s = source("");
  s.playOneShot("Beep");
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(voices(), 1u);
}

TEST_F(AudioFixture, MasterVolumeZeroSilencesEverySourceAndOneBack) {
  auto& a = source("Hum");
  a.loop = true;
  a.play();
  source("Beep", "other").playOneShot("Beep");
  t.frames(2);
  EXPECT_FALSE(silent());
  audio().setMasterVolume(0);
  t.frames(2);
  EXPECT_TRUE(silent());
  EXPECT_TRUE(a.isPlaying());
  // 4 is above the range and is held at 1, which also brings the sound back.
  audio().setMasterVolume(4);
  EXPECT_EQ(audio().masterVolume(), 1.0f);
  t.frames(1);
  EXPECT_FALSE(silent());
}

TEST_F(AudioFixture, MasterPauseHoldsEveryPositionAndIsPlaying) {
  auto& s = source("Beep");
  s.play();
  t.frames(10);
  audio().setMasterPaused(true);
  // One frame runs before the position is noted, so the reading is taken with the pause in force.
  t.frames(1);
  std::size_t held;
  {
    // The block releases the lock before the next frames have to mix.
    eng::AudioOutput::Lock lock(audio().output());
    held = lock.state().voices.at(0).position;
  }
  t.frames(120);  // far longer than the clip
  EXPECT_TRUE(silent());
  EXPECT_TRUE(s.isPlaying());
  {
    eng::AudioOutput::Lock lock(audio().output());
    EXPECT_EQ(lock.state().voices.at(0).position, held);
  }
  audio().setMasterPaused(false);
  t.frames(1);
  EXPECT_FALSE(silent());
  // 10 frames before the pause and 26 after it make 36, past the 30 the clip needs; the 121 paused
  // frames add nothing.
  t.frames(25);
  EXPECT_FALSE(s.isPlaying()) << "the rest of the clip played after the pause";
}

TEST_F(AudioFixture, GameTimeStoppedDoesNotHoldSounds) {
  auto& s = source("Beep");
  t.world->time().setTimeScale(0);
  s.play();
  t.frames(1);
  ASSERT_TRUE(s.isPlaying());
  EXPECT_FALSE(silent()) << "it sounds while game time stands still";
  t.frames(31);
  EXPECT_FALSE(s.isPlaying()) << "and ends on real time";
}

TEST_F(AudioFixture, PauseHoldsOneSourceAndPlayStartsOver) {
  auto& s = source("Beep");
  s.play();
  t.frames(20);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  t.frames(60);
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  // 20 + 8 = 28 frames played. Had the 60 paused frames counted, the clip would be long over.
  t.frames(8);
  EXPECT_TRUE(s.isPlaying());
  s.play();  // from the start: another 0.5 s
  // 25 frames from the new start. Had play() merely gone on, 53 frames would have passed the end.
  t.frames(25);
  EXPECT_TRUE(s.isPlaying());
  t.frames(7);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioFixture, VolumeIsKeptInRangeFromCodeAndContent) {
  auto& s = source("Beep");
  const std::pair<float, float> rows[] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {1.0f, 1.0f}};
  for (auto [in, out] : rows) {
    s.setVolume(in);
    EXPECT_EQ(s.volume(), out) << in;
  }
  // Writing through the FieldInfo goes round setVolume(). The value is expected in range only once
  // changed() has followed the write.
  const eng::FieldInfo* f = s.type().field("volume");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->write(s, 3.0f));
  f->changed(s);
  EXPECT_EQ(s.volume(), 1.0f);
}

TEST_F(AudioFixture, ChangingOrClearingTheClipStopsIt) {
  auto& s = source("Hum");
  s.play();
  s.setClip("Hum");
  EXPECT_TRUE(s.isPlaying()) << "the same clip goes on";
  s.setClip("");
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_FALSE(s.isPlaying()) << "no clip, nothing to play";
}

TEST_F(AudioFixture, DisablingOrDeactivatingStopsAndPlayOnEnablePlaysAgain) {
  auto& s = source("Hum");
  s.playOnEnable = true;
  s.loop = true;
  // playOnEnable was set after the component was added, so the source is switched off and on to
  // give it an enable that sees the flag.
  s.setEnabled(false);
  s.setEnabled(true);
  EXPECT_TRUE(s.isPlaying());
  s.object().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  t.frames(2);
  EXPECT_EQ(voices(), 0u);
  t.log.expectError("nothing");  // playing an inactive source is refused with a warning only
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(t.log.saw("cannot play while disabled or inactive"));
  s.object().setActive(true);
  EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioFixture, AnUnknownClipIsReportedOnceAndStaysSilent) {
  t.log.expectError("no sound clip \"Nope\"");
  auto& s = source("Nope");
  s.play();
  s.play();
  s.playOneShot("Nope");
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(t.log.errors().size(), 1u);
}

TEST_F(AudioFixture, ASceneLoadStopsItsSourcesButNotThoseKeptAcrossLoads) {
  ASSERT_TRUE(t.world->loadSceneNow("AudioSources"));
  t.frames(1);
  auto* music = t.world->findByName("Music")->getBehaviour<AudioSource>();
  auto* local = t.world->findByName("Local")->getBehaviour<AudioSource>();
  ASSERT_TRUE(music && local);
  EXPECT_TRUE(music->isPlaying()) << "playOnEnable from the scene file";
  EXPECT_FLOAT_EQ(music->volume(), 0.25f);
  local->play();
  // From here the music's object outlives the load, so `music` may still be read afterwards;
  // `local` belongs to the scene being left and is not used again.
  music->object().keepAcrossLoads();
  EXPECT_EQ(voices(), 2u);
  ASSERT_TRUE(t.world->loadSceneNow("AudioSources"));
  t.frames(2);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(voices(), 2u) << "the kept music and the new scene's own music";
}

// A wrong clip name in a scene file fails the whole load, whereas setClip() with one leaves a
// source that is merely silent.
TEST_F(AudioFixture, ASceneNamingAClipThatDoesNotExistDoesNotLoad) {
  t.log.expectError("AudioBadClip.json: /Speaker, component AudioSource, field \"clip\": no clip \"Beeep\"");
  EXPECT_FALSE(t.world->loadSceneNow("AudioBadClip"));
  EXPECT_EQ(t.log.errors().size(), 1u);
}

}  // namespace
