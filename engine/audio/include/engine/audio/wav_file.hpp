#pragma once
// RIFF/WAVE reading and writing. Reading takes PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or
// stereo, at any rate; the result is mono at AudioClip::kSampleRate. Writing gives 16-bit mono PCM
// (for listening to synthesised clips outside the game).

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

class WavFile {
 public:
  // The samples, or nothing with `error` saying what is wrong with the data.
  static std::optional<std::vector<float>> decode(const std::string& bytes, std::string& error);
  static std::string encode(std::span<const float> samples, int sampleRate);
};

}  // namespace eng
