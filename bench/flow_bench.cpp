// The saved state and the stopwatch, measured against the frame they happen in:
// - the save record written and read back (bytes only);
// - a save through DataManager: the atomic replacement of save.dat (temporary file, flush, rename),
//   which runs inside a frame when a world is unlocked; reported as a share of the 16.7 ms budget;
// - one frame of the running stopwatch (count, four number texts, the HUD text).

#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameData.hpp"
#include "game/hud/TiempoLevelController.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

constexpr double kFrameBudgetMicros = 1e6 / 60.0;

void SaveRecordRoundTrip(benchmark::State& state) {
  int world = 1;
  std::string error;
  for (auto _ : state) {
    const std::string bytes = GameData(world, world % 2 == 0).serialize();
    auto back = GameData::deserialize(bytes, error);
    benchmark::DoNotOptimize(back);
    world = world % 6 + 1;
  }
}
BENCHMARK(SaveRecordRoundTrip);

struct FlowWorld {
  FlowWorld()
      : dir((std::filesystem::temp_directory_path() / "starwisp-bench-flow").string()),
        world(backend, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = dir}) {}
  std::string dir;
  eng::HeadlessBackend backend;
  eng::World world;
};

void SaveThroughDataManager(benchmark::State& state) {
  FlowWorld f;
  DataManager& data = f.world.createObject("DataManager").addComponent<DataManager>();
  int world = 2;
  double micros = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    data.AsignarMundo(world);  // a changed value: written at once
    micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    world = world == 2 ? 3 : 2;
  }
  const double perSave = micros / static_cast<double>(state.iterations());
  state.counters["us_per_save"] = perSave;
  state.counters["share_of_frame_budget"] = perSave / kFrameBudgetMicros;
}
BENCHMARK(SaveThroughDataManager)->Unit(benchmark::kMicrosecond);

void StopwatchFrame(benchmark::State& state) {
  FlowWorld f;
  eng::Object& o = f.world.createObject("Tiempo");
  f.world.createObject("Texto", &o).addComponent<eng::Text>();
  auto& tiempo = o.addComponent<TiempoLevelController>();
  eng::runFrame(f.backend, f.world);
  double micros = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    tiempo.avanzar(1.0f / 60);
    micros += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  }
  const double perFrame = micros / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = perFrame;
  state.counters["share_of_frame_budget"] = perFrame / kFrameBudgetMicros;
}
BENCHMARK(StopwatchFrame);

}  // namespace
