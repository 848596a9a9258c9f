#pragma once
// The scene's random numbers (World::random()): one seeded generator per world, seeded again from
// the scene's name at every scene load, so a scene played with the same input draws the same
// numbers. The generator (splitmix64) and the mappings are the engine's own, the same with every
// compiler and standard library.

#include <cstdint>
#include <string_view>

namespace eng {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) : state_(seed) {}

  void setSeed(std::uint64_t seed) { state_ = seed; }
  // The seed a scene of this name starts with.
  static std::uint64_t seedFor(std::string_view sceneName);

  std::uint64_t next();
  // A whole number n with min <= n < max; min when max <= min.
  int wholeNumber(int min, int max);
  // A real number from a to b, both ends included, whichever of the two is larger.
  float realNumber(float a, float b);

 private:
  std::uint64_t state_;
};

}  // namespace eng
