/*
 * Builds WAV files in memory from header values and raw sample bytes, then checks the floats or
 * the error that WavFile::decode gives back. The first test feeds decode with the output of
 * WavFile::encode instead, so the two must agree on layout and scale. Expected samples are worked
 * out by hand from the stored integers. A refusal returns no value and leaves its reason in the
 * error string.
 */
#include "engine/audio/wav_file.hpp"

#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using eng::WavFile;

// A WAV with the given header values and raw data bytes.
std::string wav(int format, int channels, int rate, int bits, const std::string& data) {
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](std::uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  // Bytes per frame: 2 channels of 8 bits give 2. The division drops fractions, so the 4-bit mono
  // header carries a block size of 0.
  const int block = channels * bits / 8;
  std::string fmt = u16(static_cast<std::uint16_t>(format)) + u16(static_cast<std::uint16_t>(channels)) +
                    u32(static_cast<std::uint32_t>(rate)) + u32(static_cast<std::uint32_t>(rate * block)) +
                    u16(static_cast<std::uint16_t>(block)) + u16(static_cast<std::uint16_t>(bits));
  // The three-byte LIST chunk ahead of the samples makes the decoder step over a chunk it does not
  // need, pad byte included, since RIFF chunks start on even offsets.
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "LIST" + u32(3) + "abc" +
                     std::string(1, '\0') + "data" + u32(static_cast<std::uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<std::uint32_t>(body.size())) + body;
}

TEST(WavFile, SixteenBitMonoRoundTripsThroughEncode) {
  const std::vector<float> samples{0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
  std::string error;
  const auto back = WavFile::decode(WavFile::encode(samples, eng::AudioClip::kSampleRate), error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_NEAR((*back)[i], samples[i], 1.0 / 32767) << i;
}

TEST(WavFile, StereoIsMixedToMonoAndOtherRatesAreResampled) {
  // 8-bit stereo at 22050 Hz: left full up, right silent -> mono half up, twice as many frames.
  std::string data;
  for (int i = 0; i < 100; ++i) data += std::string{static_cast<char>(255), static_cast<char>(128)};
  std::string error;
  const auto out = WavFile::decode(wav(1, 2, 22050, 8, data), error);
  ASSERT_TRUE(out) << error;
  EXPECT_EQ(out->size(), 200u);
  // Unsigned 8-bit samples rest at 128, so left is (255 - 128) / 128 and right is 0; their mean is
  // 127/256.
  EXPECT_NEAR((*out)[50], 127.0f / 256.0f, 1e-3);
}

TEST(WavFile, TwentyFourBitAndFloatSamplesKeepTheirSign) {
  std::string error;
  // Little-endian 0xC00000 is -4194304 as a signed 24-bit number, and divided by 8388608 it gives
  // -0.5. The explicit length keeps the leading zero bytes in the string.
  const auto i24 = WavFile::decode(wav(1, 1, 44100, 24, std::string("\x00\x00\xc0", 3)), error);
  ASSERT_TRUE(i24) << error;
  EXPECT_FLOAT_EQ((*i24)[0], -0.5f);
  const float f = -0.75f;
  std::string bytes(reinterpret_cast<const char*>(&f), 4);
  const auto f32 = WavFile::decode(wav(3, 1, 44100, 32, bytes), error);
  ASSERT_TRUE(f32) << error;
  EXPECT_FLOAT_EQ((*f32)[0], -0.75f);
}

TEST(WavFile, DataItCannotReadIsRefusedWithTheReason) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {"not a wave", "not a RIFF/WAVE file"},
      {wav(2, 1, 44100, 4, "xx"), "unsupported sample format 2"},
      {wav(1, 3, 44100, 16, "xxxxxx"), "3 channels"},
      {wav(1, 1, 1000, 16, "xx"), "sample rate 1000 Hz"},
      {wav(1, 1, 44100, 12, "xx"), "unsupported PCM sample size of 12 bits"},
      {std::string("RIFF\x04\0\0\0WAVE", 12), "no \"fmt \" chunk"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(WavFile::decode(c.bytes, error));
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

}  // namespace
