/*
 * Drives AudioMixer::mix directly on a MixState built by hand, with no device or world, so that
 * positions and samples can be checked frame by frame. A test adds voices to the state, mixes a
 * block and then reads both the samples and what the call left in the voices. The state carries
 * over between blocks: position, ended and the ramp towards a changed gain are picked up by the
 * next call. Expected sums are therefore tied to the order and size of the earlier blocks.
 */
#include "engine/audio/audio_mixer.hpp"

#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using eng::AudioClip;
using eng::AudioMixer;
using eng::MixState;
using eng::MixVoice;

std::shared_ptr<const AudioClip> constantClip(float value, std::size_t frames) {
  return std::make_shared<AudioClip>("c", std::vector<float>(frames, value));
}

MixVoice voice(std::shared_ptr<const AudioClip> clip, float gain = 1, bool loop = false) {
  MixVoice v;
  v.clip = std::move(clip);
  v.gain = gain;
  v.loop = loop;
  return v;
}

std::vector<float> mixBlock(MixState& s, std::size_t frames) {
  std::vector<float> out(frames, 123.0f);  // garbage: the mixer must overwrite it
  AudioMixer::mix(s, out);
  return out;
}

TEST(AudioMixer, AVoiceThatReachesTheEndOfItsClipEndsAndGoesSilent) {
  MixState s;
  s.voices.push_back(voice(constantClip(0.5f, 1000)));
  // The clip has 1000 frames, so this block leaves 400. The next one of 600 sounds up to index 399
  // and must be filled with zeros from 400 on.
  auto out = mixBlock(s, 600);
  EXPECT_FALSE(s.voices[0].ended);
  EXPECT_FLOAT_EQ(out[599], 0.5f);
  out = mixBlock(s, 600);
  EXPECT_TRUE(s.voices[0].ended);
  EXPECT_FLOAT_EQ(out[399], 0.5f) << "the last frame of the clip";
  EXPECT_FLOAT_EQ(out[400], 0.0f) << "nothing after it";
  // A voice that has already ended is still in the list here; the block must come out as zeros,
  // not as the 123 it was filled with.
  out = mixBlock(s, 100);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
}

TEST(AudioMixer, ALoopingVoiceWrapsToItsStartAndNeverEnds) {
  auto clip = std::make_shared<AudioClip>("ramp", std::vector<float>{0.1f, 0.2f, 0.3f});
  MixState s;
  s.voices.push_back(voice(clip, 1, true));
  // Seven frames are two passes over three samples and one more, which leaves the position at 1.
  const auto out = mixBlock(s, 7);
  EXPECT_EQ(out, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
  EXPECT_FALSE(s.voices[0].ended);
  EXPECT_EQ(s.voices[0].position, 1u);
}

TEST(AudioMixer, OverlappingVoicesOfOneClipAddUp) {
  auto clip = constantClip(0.25f, 2000);
  MixState s;
  s.voices.push_back(voice(clip, 1.0f));
  mixBlock(s, 500);
  s.voices.push_back(voice(clip, 0.5f));  // a one-shot started while the first still sounds
  const auto out = mixBlock(s, 500);
  EXPECT_FLOAT_EQ(out[499], 0.25f + 0.125f);
  EXPECT_EQ(s.voices[0].position, 1000u);
  EXPECT_EQ(s.voices[1].position, 500u);
}

TEST(AudioMixer, MasterVolumeZeroSilencesTheBufferWhileVoicesStillAdvance) {
  MixState s;
  s.voices.push_back(voice(constantClip(0.8f, 10000), 1, true));
  s.voices.push_back(voice(constantClip(-0.3f, 10000), 0.7f));
  mixBlock(s, 512);
  s.masterVolume = 0;
  // The block after the change still carries sound, so exact zeros are expected from the third
  // block on. Three blocks of 512 give the position 1536.
  mixBlock(s, 512);  // ramps down
  const auto out = mixBlock(s, 512);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float x) { return x == 0.0f; }));
  EXPECT_EQ(s.voices[1].position, 1536u);
}

TEST(AudioMixer, MasterPauseHoldsEveryPositionAndResumesFromThere) {
  auto clip = std::make_shared<AudioClip>("ramp", std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
  MixState s;
  s.voices.push_back(voice(clip));
  mixBlock(s, 2);
  s.masterPaused = true;
  auto out = mixBlock(s, 3);
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0}));
  EXPECT_EQ(s.voices[0].position, 2u);
  s.masterPaused = false;
  // Pausing and resuming do not ramp: the first frame back is the full 0.3.
  out = mixBlock(s, 3);
  EXPECT_EQ(out, (std::vector<float>{0.3f, 0.4f, 0.5f}));
}

TEST(AudioMixer, GainChangesAndStopsRampInsteadOfJumping) {
  MixState s;
  s.voices.push_back(voice(constantClip(1.0f, 100000), 1, true));
  mixBlock(s, 1024);
  s.voices[0].gain = 0.2f;
  auto out = mixBlock(s, 1024);
  // The gain falls by 0.8 in a straight line over kRampFrames, which bounds the step between
  // neighbours; 1e-6 allows for float rounding.
  for (std::size_t i = 1; i < out.size(); ++i)
    ASSERT_LE(std::abs(out[i] - out[i - 1]), 0.8f / AudioMixer::kRampFrames + 1e-6f) << "frame " << i;
  EXPECT_FLOAT_EQ(out.back(), 0.2f);
  s.voices[0].stopping = true;
  out = mixBlock(s, 1024);
  EXPECT_LT(out[0], 0.2f);
  EXPECT_GT(out[0], 0.19f);
  // The ramp reaches zero on its last frame, and that ends the voice even though it loops.
  EXPECT_FLOAT_EQ(out[AudioMixer::kRampFrames - 1], 0.0f);
  EXPECT_TRUE(s.voices[0].ended);
}

TEST(AudioMixer, GainsOutsideTheirRangeAreClampedAndLoudSumsLimitedBelowFullScale) {
  MixState s;
  s.masterVolume = 3;
  s.voices.push_back(voice(constantClip(0.9f, 100), 5.0f));
  s.voices.push_back(voice(constantClip(0.9f, 100), 1.0f));
  s.voices.push_back(voice(constantClip(0.9f, 100), -2.0f));
  // Clamping makes the gains 1, 1 and 0 and the master volume 1, so the sum is 1.8 before
  // limiting.
  auto out = mixBlock(s, 10);
  EXPECT_LE(out[0], 1.0f) << "0.9 + 0.9 + 0, limited";
  EXPECT_GT(out[0], 0.99f);
  // Below the knee the mix passes unchanged; above it, louder stays louder.
  const std::pair<float, float> rows[] = {{0.5f, 0.5f}, {0.8f, 0.8f}, {-0.7f, -0.7f}};
  for (auto [in, want] : rows) {
    MixState one;
    one.voices.push_back(voice(constantClip(in, 10)));
    EXPECT_FLOAT_EQ(mixBlock(one, 4)[0], want) << in;
  }
  MixState a, b;
  a.voices.push_back(voice(constantClip(0.9f, 10)));
  b.voices.push_back(voice(constantClip(0.95f, 10)));
  EXPECT_LT(mixBlock(a, 4)[0], mixBlock(b, 4)[0]);
  // This is the second block from `a`: frames 4 to 7 of a clip of 10, so the voice still sounds.
  EXPECT_GT(mixBlock(a, 4)[0], 0.8f);
}

}  // namespace
