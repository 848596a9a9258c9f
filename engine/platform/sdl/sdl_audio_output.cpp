/*
 * Connects the mixer to an SDL audio device. open() starts the subsystem, opens the device with
 * the object as callback data and unpauses it; from then on fill() mixes state_ on the device's
 * thread, while other threads reach state_ between lockState() and unlockState().
 */
#include "engine/platform/sdl/sdl_audio_output.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"

#include <SDL.h>

#include <span>

namespace eng {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarning("no sound: the audio system cannot start (", SDL_GetError(), "); the game runs silent");
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kBlockFrames;
  want.callback = [](void* self, Uint8* stream, int bytes) { fill(self, stream, bytes); };
  // The object must exist before the device can call it: open paused, point the callback at it,
  // then start.
  auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(0));
  want.userdata = output.get();
  SDL_AudioSpec have{};
  // No format changes are allowed (the last 0), so SDL converts if needed and fill() can rely on
  // mono floats.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    logWarning("no sound: no audio device can be opened (", SDL_GetError(), "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  output->device_ = device;
  logInfo("sound: ", SDL_GetCurrentAudioDriver(), " at ", have.freq, " Hz, blocks of ", have.samples,
          " frames");
  SDL_PauseAudioDevice(device, 0);
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  // A zero device means open() failed and has already shut the subsystem down; a second quit would
  // be one too many.
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The lock stays held after returning, so each call needs a matching unlockState(), or the
// callback stays blocked.
MixState& SdlAudioOutput::lockState() {
  SDL_LockAudioDevice(device_);
  return state_;
}

void SdlAudioOutput::unlockState() { SDL_UnlockAudioDevice(device_); }

// On the device's thread, with the device lock held by SDL.
void SdlAudioOutput::fill(void* self, unsigned char* stream, int bytes) {
  auto& output = *static_cast<SdlAudioOutput*>(self);
  std::span<float> out(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float));
  AudioMixer::mix(output.state_, out);
}

}  // namespace eng
