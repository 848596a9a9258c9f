/*
 * Feeds SoundSynth::build small sound descriptions as JSON text and measures the samples that come
 * back. sound() adds the header that a valid description needs, and build() reports the error text
 * if no clip results. Pitch is measured by counting zero crossings, and loudness, rests and echoes
 * by the peak over a stretch of samples. The last tests cover builds that must give no clip but an
 * error that names the place of the mistake.
 */
#include "engine/audio/sound_synth.hpp"

#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

namespace {

using eng::AudioClip;
using eng::SoundSynth;

std::string sound(const std::string& body) {
  return R"({"format": "starwisp-sound", "version": 1, )" + body + "}";
}

// Returns null after recording the failure, so callers assert on the clip before using it.
std::shared_ptr<AudioClip> build(const std::string& text) {
  std::string error;
  auto clip = SoundSynth::build("t", "sounds/t.json", text, error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// Upward zero crossings per second of a stretch of samples.
double frequencyOf(const AudioClip& c, std::size_t from, std::size_t to) {
  // A sine crosses zero upwards once per cycle, so crossings divided by the length in seconds give
  // its frequency.
  int crossings = 0;
  for (std::size_t i = from + 1; i < to; ++i)
    if (c.samples()[i - 1] < 0 && c.samples()[i] >= 0) ++crossings;
  return crossings * static_cast<double>(AudioClip::kSampleRate) / static_cast<double>(to - from);
}

TEST(SoundSynth, NotesSoundAtTheirPitchesOneAfterAnother) {
  // Tempo 120: a beat is half a second.
  auto clip = build(sound(R"("tempo": 120, "voices": [{"wave": "sine", "notes": "A4:1 r:1 A5:1 C4:1"}])"));
  ASSERT_TRUE(clip);
  const std::size_t beat = AudioClip::kSampleRate / 2;
  // The window skips the note's start and its end. It is 0.35 s long, so one crossing more or less
  // shifts the result by about 2.9 Hz, within the tolerance of 6.
  EXPECT_NEAR(frequencyOf(*clip, beat / 10, beat * 8 / 10), 440.0, 6.0);
  EXPECT_NEAR(frequencyOf(*clip, beat * 2 + beat / 10, beat * 2 + beat * 8 / 10), 880.0, 6.0);
  EXPECT_NEAR(frequencyOf(*clip, beat * 3 + beat / 10, beat * 3 + beat * 8 / 10), 261.63, 6.0);
  float restPeak = 0;
  // Leaves a quarter beat, 0.125 s, for the release of the A4 before expecting silence.
  for (std::size_t i = beat + beat / 4; i < 2 * beat; ++i)
    restPeak = std::max(restPeak, std::abs(clip->samples()[i]));
  EXPECT_EQ(restPeak, 0.0f) << "the rest is silent once the release is over";
}

TEST(SoundSynth, AGivenLengthIsExactAndWrapsWhatSoundsPastTheEnd) {
  // The last note is held to the very end; its release must come back at the start of the clip.
  auto clip = build(sound(R"("length": 2, "voices": [
      {"wave": "square", "envelope": {"release": 0.2}, "gate": 1, "notes": "r:1.5 C5:0.5"}])"));
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), 2u * AudioClip::kSampleRate);
  float head = 0;
  // The voice opens with a rest of 1.5 beats, so whatever sounds in these first frames can only be
  // the wrapped tail.
  for (std::size_t i = 0; i < 2000; ++i) head = std::max(head, std::abs(clip->samples()[i]));
  EXPECT_GT(head, 0.05f) << "the release tail wrapped to the start";
}

TEST(SoundSynth, WithoutALengthTheClipLastsUntilItsLastReleaseEnds) {
  auto clip = build(sound(R"("voices": [{"wave": "saw", "gate": 0.5, "envelope": {"release": 0.25},
                                         "notes": "G4:1"}, {"wave": "noise", "notes": "880:0.25"}])"));
  ASSERT_TRUE(clip);
  // The saw is held for half of its one-second beat and then released for 0.25 s, which gives 0.75
  // s. The noise voice ends earlier and does not count.
  EXPECT_NEAR(clip->seconds(), 0.75, 0.01);
}

TEST(SoundSynth, IsDeterministicAndStaysBelowFullScale) {
  const std::string text =
      sound(R"("gain": 4, "voices": [{"wave": "noise", "volume": 1, "notes": "C8+C7+C6:2"},
      {"wave": "square", "volume": 1, "echo": {"delay": 0.25, "feedback": 0.5}, "notes": "C2>C3:1@0.9"}])");
  auto a = build(text);
  auto b = build(text);
  ASSERT_TRUE(a && b);
  // Compares the samples exactly, noise included, so noise must come out the same in each build of
  // the same text.
  EXPECT_EQ(a->samples(), b->samples());
  float peak = 0;
  for (float s : a->samples()) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, 0.98f + 1e-6f);
  // The loud mix has to be brought down to the ceiling, not far below it.
  EXPECT_GT(peak, 0.9f);
}

TEST(SoundSynth, AnEchoRepeatsTheVoiceAfterItsDelayFadingByItsFeedback) {
  // A tenth of a second of tone, then echoes every half second, each half as loud as the last.
  auto clip = build(sound(R"("voices": [{"wave": "sine", "volume": 0.5, "envelope": {"attack": 0.001,
      "sustain": 1, "release": 0.005}, "gate": 1, "echo": {"delay": 0.5, "feedback": 0.5, "mix": 1},
      "notes": "A4:0.1"}])"));
  ASSERT_TRUE(clip);
  // Highest absolute sample between two times in seconds. The range is cut at the end of the clip,
  // so a stretch past it gives 0.
  auto peak = [&](double from, double to) {
    float p = 0;
    for (auto i = static_cast<std::size_t>(from * AudioClip::kSampleRate);
         i < static_cast<std::size_t>(to * AudioClip::kSampleRate) && i < clip->frames(); ++i)
      p = std::max(p, std::abs(clip->samples()[i]));
    return p;
  };
  const float dry = peak(0, 0.1);
  ASSERT_GT(dry, 0.1f);
  EXPECT_EQ(peak(0.15, 0.45), 0.0f) << "nothing sounds between the note and its first echo";
  // With mix 1 the first echo is as loud as the note, and each later one is multiplied by the
  // feedback: 1, 0.5, 0.25.
  EXPECT_NEAR(peak(0.5, 0.6) / dry, 1.0, 0.02);
  EXPECT_NEAR(peak(1.0, 1.1) / dry, 0.5, 0.02);
  EXPECT_NEAR(peak(1.5, 1.6) / dry, 0.25, 0.02);
  EXPECT_EQ(peak(0.65, 0.95), 0.0f);
}

TEST(SoundSynth, ABuildAskedToStopGivesNoClip) {
  // Set before the build starts, so the build has to notice it by itself, with no second thread
  // and no timing involved.
  const std::atomic<bool> stop = true;
  std::string error;
  EXPECT_EQ(SoundSynth::build("t", "sounds/t.json", sound(R"("voices": [{"wave": "sine", "notes": "C4:1"}])"),
                              error, &stop),
            nullptr);
  EXPECT_NE(error.find("sounds/t.json: stopped"), std::string::npos) << error;
}

TEST(SoundSynth, MistakesAreReportedWithTheVoiceTheNoteAndWhatWasExpected) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Messages are matched as parts of the full error. Voices are named if they have a name and
  // otherwise numbered from 1, and a bar between notes is not counted as a note: C12 after it is
  // note 2. The last repeat value is 2^32 + 1, which would turn into a valid 1 if it were cut to
  // 32 bits before the range check.
  const Case cases[] = {
      {"{", "sounds/t.json: malformed JSON"},
      {R"({"format": "starwisp-scene", "version": 1, "voices": []})",
       "field \"format\": expected \"starwisp-sound\""},
      {R"({"format": "starwisp-sound", "version": 9, "voices": []})", "field \"version\""},
      {sound(R"("voices": [])"), "field \"voices\": expected a list of voices"},
      {sound(R"("tempo": 0, "voices": [{"wave": "sine", "notes": "C4:1"}])"),
       "field \"tempo\": expected a number"},
      {sound(R"("speed": 2, "voices": [{"wave": "sine", "notes": "C4:1"}])"), "unknown field \"speed\""},
      {sound(R"("voices": [{"wave": "sine", "notes": "C4:1"}, {"wave": "organ", "notes": "C4:1"}])"),
       "voice 2, field \"wave\": expected \"sine\""},
      {sound(R"("voices": [{"name": "bass", "wave": "saw", "notes": "C2:1 H2:1"}])"),
       "voice \"bass\", note 2 \"H2:1\", pitch \"H2\": expected a note name"},
      {sound(R"("voices": [{"name": "bass", "wave": "saw", "notes": "C2:1 | C12:1"}])"),
       "voice \"bass\", note 2 \"C12:1\", pitch \"C12\": expected an octave"},
      {sound(R"("voices": [{"wave": "saw", "notes": "C2"}])"), "note 1 \"C2\": expected PITCH:BEATS"},
      {sound(R"("voices": [{"wave": "saw", "notes": "C2:0"}])"), "length \"0\": expected a number of beats"},
      {sound(R"("voices": [{"wave": "saw", "notes": "C2:1@2"}])"),
       "velocity \"2\": expected a number from 0 to 1"},
      {sound(R"("voices": [{"wave": "saw", "notes": "5:1"}])"), "pitch \"5\": expected a frequency"},
      {sound(R"("voices": [{"wave": "saw", "notes": "   "}])"), "voice 1, field \"notes\": no notes"},
      {sound(R"("voices": [{"wave": "saw", "notes": "C4:1", "envelope": {"attack": -1}}])"),
       "voice 1, envelope, field \"attack\": expected a number from 0 to 10, got -1"},
      {sound(R"("voices": [{"wave": "saw", "notes": "C4:1", "echo": {"feedback": 1}}])"),
       "voice 1, echo, field \"feedback\""},
      {sound(R"("voices": [{"wave": "saw", "notes": "C4:1", "repeat": 1.5}])"),
       "field \"repeat\": expected a whole"},
      {sound(R"("length": 100000, "voices": [{"wave": "saw", "notes": "C4:1"}])"), "more than 300 seconds"},
      {sound(R"("tempo": 1e999, "voices": [{"wave": "saw", "notes": "C4:1"}])"),
       "sounds/t.json: malformed JSON at line 1, column 57: number overflow parsing '1e999'"},
      {sound(R"("voices": [{"wave": "saw", "notes": "C4:1", "repeat": 4294967297}])"),
       "voice 1, field \"repeat\": expected a whole number from 1 to 256, got 4294967297"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left from the one before cannot satisfy the
    // check.
    std::string error;
    EXPECT_EQ(SoundSynth::build("t", "sounds/t.json", c.text, error), nullptr) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "for " << c.text << "\n got: " << error;
  }
}

}  // namespace
