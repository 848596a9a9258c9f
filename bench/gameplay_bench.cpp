// What gameplay costs, headless: one frame of each world 1 part (every behaviour and the physics),
// and the world 1 solution replay from the first part to the level complete screen.

#include "bench/frame_timing.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "game/player/PlayerController.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

std::string benchDataDir() {
  const auto dir = std::filesystem::temp_directory_path() / "starwisp-gameplay-bench";
  std::filesystem::remove_all(dir);
  return dir.string();
}

// Frame cost of one part, measured once the opening has released the player and the obstacles
// are in motion; the wisp drifts on its own.
void BM_PartFrame(benchmark::State& state, const char* scene) {
  auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = benchDataDir()});
  if (!world.loadSceneNow(scene)) {
    eng::Log::setSink(std::move(quiet));
    state.SkipWithError("the scene does not load");
    return;
  }
  bench::timeFrames(state, world);
  eng::Log::setSink(std::move(quiet));
}
BENCHMARK_CAPTURE(BM_PartFrame, Level1_1, "Level1.1");
BENCHMARK_CAPTURE(BM_PartFrame, Level1_2, "Level1.2");
BENCHMARK_CAPTURE(BM_PartFrame, Level1_3, "Level1.3");

// The whole solution replay, headless: simulated seconds per wall-clock second.
void BM_World1Replay(benchmark::State& state) {
  std::string error;
  auto data = eng::ReplayData::load(std::string(PROJECT_CONTENT_DIR) + "/replays/world1.replay", error);
  if (!data) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  double wall = 0, simulated = 0;
  for (auto _ : state) {
    eng::HeadlessBackend headless;
    eng::ReplayBackend replay(headless, *data);
    eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = benchDataDir()});
    const auto t0 = std::chrono::steady_clock::now();
    world.loadSceneNow("Level1.1");
    while (!replay.finished()) world.frame();
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += world.time().realTime();
  }
  eng::Log::setSink(std::move(quiet));
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_s_per_wall_s"] = simulated / wall;
}
BENCHMARK(BM_World1Replay)->Unit(benchmark::kMillisecond);

}  // namespace
