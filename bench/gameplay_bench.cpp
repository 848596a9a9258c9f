// What gameplay costs, headless: one frame of each world 1 part (every behaviour and the physics),
// one frame of the heaviest part as its solution replay plays it, and the world 1 and whole-game
// replays from start to end.

#include "bench/bench_support.hpp"
#include "bench/frame_timing.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/replay_backend.hpp"
#include "game/flow/GameIdentity.hpp"
#include "game/player/PlayerController.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// Frame cost of one part, measured once the opening has released the player and the obstacles
// are in motion; the wisp drifts on its own.
void BM_PartFrame(benchmark::State& state, const char* scene) {
  auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = bench::freshDataDir("gameplay")});
  if (!world.loadSceneNow(scene)) {
    eng::Log::setSink(std::move(quiet));
    state.SkipWithError("the scene does not load");
    return;
  }
  bench::timeFrames(state, backend, world);
  eng::Log::setSink(std::move(quiet));
}
BENCHMARK_CAPTURE(BM_PartFrame, Level1_1, "Level1.1");
BENCHMARK_CAPTURE(BM_PartFrame, Level1_2, "Level1.2");
BENCHMARK_CAPTURE(BM_PartFrame, Level1_3, "Level1.3");

std::optional<eng::ReplayData> loadReplay(benchmark::State& state, const char* name) {
  std::string error;
  auto data = eng::ReplayData::load(std::string(PROJECT_CONTENT_DIR) + "/replays/" + name,
                                    identity::kReplayMagic, error);
  if (!data) state.SkipWithError(error.c_str());
  return data;
}

// Frame cost of one part as its world's solution replay plays it: the chasers chase, the shooters
// fire and their shots fly, the wisp moves, dies and restarts as a player's would. Only the frames
// of that part are timed, not those that bring the replay to it. Its share of the frame budget
// must stay under 1 %.
void BM_PartPlayed(benchmark::State& state, const char* replayName, const char* start, const char* part) {
  constexpr double kFrameBudget = 1.0 / 60.0, kMaxShare = 0.01;
  auto data = loadReplay(state, replayName);
  if (!data) return;
  auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  double seconds = 0;
  long frames = 0;
  for (auto _ : state) {
    eng::HeadlessBackend headless;
    eng::ReplayBackend replay(headless, *data);
    eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = bench::freshDataDir("gameplay")});
    world.loadSceneNow(start);
    double run = 0;
    while (!replay.finished()) {
      const bool timed = world.sceneName() == part;
      const auto t0 = std::chrono::steady_clock::now();
      eng::runFrame(replay, world);
      if (!timed) continue;
      run += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      ++frames;
    }
    state.SetIterationTime(run);
    seconds += run;
  }
  eng::Log::setSink(std::move(quiet));
  if (frames == 0) {
    state.SkipWithError((std::string("the replay never reaches ") + part).c_str());
    return;
  }
  const double perFrame = seconds / static_cast<double>(frames);
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = perFrame * 1e6;
  state.counters["share_of_16.7ms"] = perFrame / kFrameBudget;
  if (perFrame / kFrameBudget >= kMaxShare)
    state.SkipWithError((std::string(part) + " takes 1 % or more of the frame budget").c_str());
}
// The heaviest part, everything together: wind, a switch and its door, an orbiter, a wall shooter
// and its shots, blinking blocks and a chaser, all under way.
BENCHMARK_CAPTURE(BM_PartPlayed, Level6_3, "world6.replay", "Level6.1", "Level6.3")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A whole replay, headless, from its first scene to its end: simulated seconds per wall-clock second.
void BM_Replay(benchmark::State& state, const char* replayName, const char* start) {
  auto data = loadReplay(state, replayName);
  if (!data) return;
  auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  double wall = 0, simulated = 0;
  for (auto _ : state) {
    eng::HeadlessBackend headless;
    eng::ReplayBackend replay(headless, *data);
    eng::World world(replay, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = bench::freshDataDir("gameplay")});
    const auto t0 = std::chrono::steady_clock::now();
    world.loadSceneNow(start);
    while (!replay.finished()) eng::runFrame(replay, world);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += world.time().realTime();
  }
  eng::Log::setSink(std::move(quiet));
  state.counters["simulated_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["sim_s_per_wall_s"] = simulated / wall;
}
BENCHMARK_CAPTURE(BM_Replay, World1, "world1.replay", "Level1.1")->Unit(benchmark::kMillisecond);
// From the first launch (splash, privacy overlay, menu) through every world to the end scene.
BENCHMARK_CAPTURE(BM_Replay, WholeGame, "game.replay", "Inicio")->Unit(benchmark::kMillisecond);

}  // namespace
