/*
 * Turns elapsed frame time into a whole number of samples and mixes that block, carrying the
 * remainder over.
 */
#include "engine/audio/clocked_audio_output.hpp"

#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void ClockedAudioOutput::advance(double realSeconds) {
  if (!(realSeconds > 0)) return;
  const double frames = std::min(realSeconds, kMaxAdvanceSeconds) * AudioClip::kSampleRate + carry_;
  const double whole = std::floor(frames);
  // 800.4 frames mix 800 and carry 0.4.
  carry_ = frames - whole;
  block_.resize(static_cast<std::size_t>(whole));
  AudioMixer::mix(state_, block_);
  framesMixed_ += block_.size();
}

}  // namespace eng
