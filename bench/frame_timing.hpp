#pragma once
// Times one world frame at a time, after a warm-up, and reports it against the 60 Hz frame budget,
// with the part of it that Box2D's own steps took (by Box2D's profile), where the world has physics.

#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/frame_loop.hpp"

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench {

inline void timeFrames(benchmark::State& state, eng::Backend& backend, eng::World& world,
                       int warmUpFrames = 240) {
  constexpr double kFrameBudget = 1.0 / 60.0;
  for (int i = 0; i < warmUpFrames; ++i) eng::runFrame(backend, world);
  const eng::PhysicsWorld* physics = world.findSystem<eng::PhysicsWorld>();
  const double simulatedBefore = physics ? physics->simulationSeconds() : 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    eng::runFrame(backend, world);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double perFrame = seconds / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = perFrame * 1e6;
  state.counters["share_of_16.7ms"] = perFrame / kFrameBudget;
  if (physics) {
    const double box2d =
        (physics->simulationSeconds() - simulatedBefore) / static_cast<double>(state.iterations());
    state.counters["box2d_us_per_frame"] = box2d * 1e6;
    state.counters["box2d_share_of_16.7ms"] = box2d / kFrameBudget;
  }
}

}  // namespace bench
