// Synthesised sound files (content/sounds/NAME.json): any text gives a clip or an error.

#include "fuzz/fuzz_support.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_synth.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = eng::SoundSynth::build("Fuzz", "Fuzz.json", fuzz::text(data, size), error);
  fuzz::check((clip != nullptr) == error.empty(), "a clip or an error, not both");
  return 0;
}
