#include "engine/audio/audio_mixer.hpp"

#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

void AudioMixer::mix(MixState& state, std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  if (state.masterPaused || out.empty()) return;
  const float master = std::clamp(state.masterVolume, 0.0f, 1.0f);
  const std::size_t n = out.size();
  const std::size_t ramp = std::min(n, kRampFrames);
  for (MixVoice& v : state.voices) {
    if (v.ended) continue;
    if (v.waiting) {
      v.ended = v.stopping;  // stopped before it ever sounded
      continue;
    }
    if (v.paused) continue;
    const std::vector<float>* samples = v.clip ? &v.clip->samples() : nullptr;
    if (!samples || samples->empty()) {
      v.ended = true;
      continue;
    }
    const float target = v.stopping ? 0.0f : std::clamp(v.gain, 0.0f, 1.0f) * master;
    const float start = v.appliedGain < 0 ? target : v.appliedGain;
    const std::size_t size = samples->size();
    const float* clip = samples->data();
    float* dst = out.data();
    std::size_t pos = v.position;
    // In runs that stop only at the clip's end or the buffer's, so that the steady part is a plain
    // multiply-add over contiguous samples.
    for (std::size_t i = 0; i < n;) {
      if (pos >= size) {
        if (!v.loop) {
          v.ended = true;
          break;
        }
        pos = 0;
      }
      const std::size_t run = std::min(n - i, size - pos);
      const float* src = clip + pos;
      float* to = dst + i;
      std::size_t k = 0;
      for (const std::size_t ramped = i < ramp ? std::min(run, ramp - i) : 0; k < ramped; ++k)
        to[k] +=
            src[k] * (start + (target - start) * static_cast<float>(i + k + 1) / static_cast<float>(ramp));
      for (; k < run; ++k) to[k] += src[k] * target;
      pos += run;
      i += run;
    }
    v.position = pos;
    v.appliedGain = target;
    if (v.stopping || (!v.loop && pos >= size)) v.ended = true;
  }
  // Loud sums bend smoothly towards full scale instead of clipping.
  for (float& s : out) {
    const float a = std::fabs(s);
    if (a > kKnee) s = std::copysign(kKnee + (1.0f - kKnee) * std::tanh((a - kKnee) / (1.0f - kKnee)), s);
  }
}

}  // namespace eng
