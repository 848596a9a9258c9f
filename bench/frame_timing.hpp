#pragma once
// Times one world frame at a time, after a warm-up, and reports it against the 60 Hz frame budget.

#include "engine/core/world.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

inline void timeFrames(benchmark::State& state, eng::World& world, int warmUpFrames = 240) {
  constexpr double kFrameBudget = 1.0 / 60.0;
  for (int i = 0; i < warmUpFrames; ++i) world.frame();
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    world.frame();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double perFrame = seconds / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = perFrame * 1e6;
  state.counters["share_of_16.7ms"] = perFrame / kFrameBudget;
}

}  // namespace bench
