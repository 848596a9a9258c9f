#include "engine/core/random.hpp"

namespace eng {

std::uint64_t Random::seedFor(std::string_view sceneName) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : sceneName) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int Random::wholeNumber(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejects the few top values that would favour the low end of the span.
  const std::uint64_t limit = ~std::uint64_t{0} - (~std::uint64_t{0} % span);
  std::uint64_t r = next();
  while (r >= limit) r = next();
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::realNumber(float a, float b) {
  // 24 bits over [0, 1] with both ends reachable.
  const float u = static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
  if (u >= 1.0f) return b;
  return a + (b - a) * u;
}

}  // namespace eng
