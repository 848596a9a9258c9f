#include "engine/anim/anim_clip.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

std::array<float, 4> AnimTrack::sample(float t) const {
  if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  // The last key at or before t; the one after it exists because t is before the last key.
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
  const AnimKey& a = *(next - 1);
  const AnimKey& b = *next;
  if (stepped) return a.value;
  const float u = (t - a.time) / (b.time - a.time);
  std::array<float, 4> out{};
  // Written so that u = 0 and u = 1 give the keys' values exactly.
  for (int i = 0; i < count; ++i) out[i] = a.value[i] * (1.0f - u) + b.value[i] * u;
  return out;
}

float AnimClip::clipTime(float stateTime) const {
  if (length <= 0) return 0;
  if (!loop) return std::min(stateTime, length);
  return std::fmod(stateTime, length);
}

}  // namespace eng
