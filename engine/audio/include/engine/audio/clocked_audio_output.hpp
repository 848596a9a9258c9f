#pragma once
// The silent output: runs the mixer against the frame clock, so voices advance and end exactly as
// they would on a device. Used in tests, in headless runs and when no sound device can be opened.
// The last block it mixed stays readable for tests.

#include "engine/audio/audio_output.hpp"

#include <cstdint>
#include <vector>

namespace eng {

class ClockedAudioOutput : public AudioOutput {
 public:
  // A frame longer than this (a stall, a debugger stop) mixes only this much.
  static constexpr double kMaxAdvanceSeconds = 0.5;

  MixState& lockState() override { return state_; }
  void unlockState() override {}
  void advance(double realSeconds) override;

  const std::vector<float>& lastBlock() const { return block_; }
  std::uint64_t framesMixed() const { return framesMixed_; }

 private:
  MixState state_;
  std::vector<float> block_;
  double carry_ = 0;  // fraction of a frame left from the last advance
  std::uint64_t framesMixed_ = 0;
};

}  // namespace eng
