// What the moving scenery costs, headless: one frame of a world holding 200 (and 20) of each obstacle kind
// (plate rows of two and three pairs, looping and grouped path platforms, quarter-turn, spinning
// and plain bars, orbiters, blinking and alternating blocks, wind areas), a running stopwatch and a
// player, every obstacle in motion. The frame budget is 16.7 ms; the figure to watch is the share,
// an error over its budget (the counters are not printed then). Each figure is the mean of a fixed
// count of frames: a run over budget stops at its first measurement, and one frame alone is noise.

#include "bench/bench_support.hpp"
#include "bench/frame_timing.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/hud/TiempoLevelController.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kKinds[] = {"PlataformaDobleX2",
                                  "PlataformaDobleX3",
                                  "PlataformaRecorrido",
                                  "PlataformaRecorridoGrupo",
                                  "PlataformaGiratoria",
                                  "PlataformaRotatoria",
                                  "Rotacion",
                                  "Orbitador",
                                  "BloquesParpadeo",
                                  "BloquesAlternos",
                                  "Viento"};

void BM_SceneryFrame(benchmark::State& state) {
  const auto perKind = static_cast<int>(state.range(0));
  auto quiet = eng::Log::setSink([](eng::LogLevel, std::string_view) {});
  const std::string data = bench::freshDataDir("scenery");
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = data});
  world.instantiate(eng::Template{.prefab = "TouchController", .object = {}}, {0, 0});
  world.instantiate(eng::Template{.prefab = "Player", .object = {}}, {-20, -20});
  world.createObject("Reloj").addComponent<TiempoLevelController>().IniciarTiempo();
  int placed = 0;
  for (const char* kind : kKinds)
    for (int i = 0; i < perKind; ++i, ++placed) {
      const float x = 10.0f * static_cast<float>(placed % 50), y = 10.0f * static_cast<float>(placed / 50);
      if (!world.instantiate(eng::Template{.prefab = kind, .object = {}}, {x, y})) {
        eng::Log::setSink(std::move(quiet));
        state.SkipWithError((std::string("no prefab ") + kind).c_str());
        return;
      }
    }
  bench::timeFrames(state, backend, world);  // after 240 frames, every kind under way
  eng::Log::setSink(std::move(quiet));
  state.counters["obstacles"] = placed;
  // The budgets: 0.5 % of the frame for 20 of each (ten times the most crowded level), 4 % for 200.
  const double budget = perKind <= 20 ? 0.005 : 0.04;
  if (const double share = state.counters["share_of_16.7ms"]; share > budget) {
    char message[96];
    std::snprintf(message, sizeof message, "%.2f %% of the frame budget, over its %.1f %%", share * 100,
                  budget * 100);
    state.SkipWithError(message);
  }
}
BENCHMARK(BM_SceneryFrame)
    ->ArgName("per_kind")
    ->Arg(20)
    ->Arg(200)
    ->Iterations(1200)  // 20 s of play after the warm-up
    ->Unit(benchmark::kMicrosecond);

}  // namespace
