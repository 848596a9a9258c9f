#include "engine/core/random.hpp"

namespace eng {

std::uint64_t Random::seedFor(std::string_view sceneName) {
  // FNV-1a over the name.
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : sceneName) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

int Random::wholeNumber(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(next() % span));
}

float Random::realNumber(float a, float b) {
  // 24 random bits over [0, 2^24], both ends reachable, so either end of the range can come out.
  const double t = static_cast<double>(next() % ((1ull << 24) + 1)) / static_cast<double>(1ull << 24);
  return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

}  // namespace eng
