#pragma once
// The scene's random numbers: one seeded generator per world, seeded again from the scene's name
// whenever a scene is loaded (World::random()). Every draw of a scene comes from it, so a scene run
// with the same input (a replay, a test) draws the same numbers, and a reloaded part starts its
// draws afresh. The generator (splitmix64) and the mappings below are the engine's own, so the
// numbers are the same with every compiler and standard library.

#include <cstdint>
#include <string_view>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { setSeed(seed); }

  void setSeed(std::uint64_t seed) { state_ = seed; }
  // The seed a scene of this name starts with.
  static std::uint64_t seedFor(std::string_view sceneName);

  // 64 random bits.
  std::uint64_t next();
  // A whole number n with min <= n < max; min when max <= min.
  int wholeNumber(int min, int max);
  // A real number from a to b, both ends included (a when they are equal; the order does not matter).
  float realNumber(float a, float b);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace eng
