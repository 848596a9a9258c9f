#pragma once
// Where the mix goes. The backend holds one (Backend::audioOutput(); app/main.cpp sets the sound
// device's of the window backend); without one the audio system mixes against the frame clock by
// itself and sounds nothing.
//
// The output owns the MixState that its mixing reads. The audio system edits it once a frame, and
// whenever a source starts or stops, while holding the output's lock: a device output holds its
// callback off meanwhile, so edits must stay short and never wait on anything.

#include "engine/audio/audio_mixer.hpp"

namespace eng {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;

  // Exclusive access to the mix state until unlockState(). Not re-entrant.
  virtual MixState& lockState() = 0;
  virtual void unlockState() = 0;
  // Once a frame with the real seconds since the last frame. An output driven by a device clock
  // ignores it; one without a device mixes that much time here.
  virtual void advance(double realSeconds) { (void)realSeconds; }

  class Lock {
   public:
    explicit Lock(AudioOutput& output) : output_(output), state_(output.lockState()) {}
    ~Lock() { output_.unlockState(); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    MixState& state() const { return state_; }

   private:
    AudioOutput& output_;
    MixState& state_;
  };
};

}  // namespace eng
