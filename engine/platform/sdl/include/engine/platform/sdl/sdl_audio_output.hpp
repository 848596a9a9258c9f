#pragma once
// The sound device, through SDL's audio callback: the device asks for blocks on its own thread and
// the callback mixes each one in full from the shared MixState (AudioMixer::mix). The audio system
// edits that state under SDL_LockAudioDevice, which holds the callback off for the moment.

#include "engine/audio/audio_output.hpp"

#include <cstdint>
#include <memory>

namespace eng {

class SdlAudioOutput : public AudioOutput {
 public:
  // Samples per device block: about 23 ms at 44.1 kHz.
  static constexpr int kBlockFrames = 1024;

  // Opens the default device (32-bit float, mono, AudioClip::kSampleRate; SDL converts to what the
  // device wants) and starts it. Null, said once in the log, when there is no device to open: the
  // game then runs silent.
  static std::unique_ptr<SdlAudioOutput> open();
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  MixState& lockState() override;
  void unlockState() override;

 private:
  explicit SdlAudioOutput(std::uint32_t device) : device_(device) {}
  static void fill(void* self, unsigned char* stream, int bytes);

  std::uint32_t device_;
  MixState state_;
};

}  // namespace eng
