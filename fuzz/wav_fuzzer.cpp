// WAV sound files: any bytes decode to samples or give an error; what decodes writes back to a
// file that decodes to as many samples.

#include "fuzz/fuzz_support.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/wav_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto samples = eng::WavFile::decode(fuzz::text(data, size), error);
  fuzz::check(samples.has_value() == error.empty(), "samples or an error, not both");
  if (samples) {
    const auto again =
        eng::WavFile::decode(eng::WavFile::encode(*samples, eng::AudioClip::kSampleRate), error);
    fuzz::check(again && again->size() == samples->size(), "decoded samples write back whole");
  }
  return 0;
}
