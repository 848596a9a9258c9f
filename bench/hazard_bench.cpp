// What hazards cost, headless: HazardLab crowded with 50 more wall shooters firing continuously and
// 50 more awake chasers. One frame against the 16.7 ms budget, and ten simulated minutes that count
// the shots still alive. Without the untagged catch walls only the shots' own bound outside the
// level removes the misses: the second case shows that it alone keeps their number bounded (without
// it every miss would live for ever, some 60 000 shots after ten minutes). Either case stops with an
// error when the shots alive after ten minutes outnumber twice those after one.

#include "bench/bench_support.hpp"
#include "bench/frame_timing.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/hazards/BolaDisparoController.hpp"
#include "game/hazards/Enemigo1Controller.hpp"
#include "game/hazards/EnemigoTiradorParedController.hpp"
#include "game/player/PlayerController.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

constexpr int kShooters = 50;
constexpr int kChasers = 50;
constexpr int kFramesPerMinute = 60 * 60;

struct CrowdedLab {
  explicit CrowdedLab(bool catchWalls)
      : quiet(eng::Log::setSink([](eng::LogLevel, std::string_view) {})),
        world(backend, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = bench::freshDataDir("hazard")}) {
    loaded = world.loadSceneNow("HazardLab");
    if (!loaded) return;
    if (!catchWalls)
      if (eng::Object* walls = world.findByName("MurosCaptura")) world.destroy(*walls);
    // Shooters along both side walls, each firing across the level at the other wall, in lanes
    // above the resting player (at the bottom of the scene), so that every shot flies across the
    // whole level.
    for (int i = 0; i < kShooters; ++i) {
      const bool left = i % 2 == 0;
      const float y = -3.5f + 9.0f * static_cast<float>(i / 2) / (kShooters / 2 - 1);
      eng::Object* o = world.instantiate(eng::Template{.prefab = "EnemigoTiradorPared", .object = {}},
                                         {left ? -3.6f : 3.6f, y});
      if (!left) o->setLocalScale({-1, 1, 1});
      auto* t = o->getBehaviour<EnemigoTiradorParedController>();
      t->disparoContinuo = true;
      t->cadenciaDisparo = 0.5f;
    }
    // Awake chasers crowding round the player, stopping short of it; awake, their wake-up areas
    // are spent.
    for (int i = 0; i < kChasers; ++i) {
      eng::Object* o =
          world.instantiate(eng::Template{.prefab = "Enemigo1", .object = {}},
                            {-3.0f + 6.0f * static_cast<float>(i % 10) / 9, 1.0f + 0.9f * (i / 10)});
      auto* e = o->getBehaviour<Enemigo1Controller>();
      e->parado = false;
      e->speed = 1.5f;
      e->stopDistance = 2.5f + 0.02f * static_cast<float>(i);
      if (eng::Object* area = o->find("Despertar")) area->setActive(false);
    }
  }
  ~CrowdedLab() { eng::Log::setSink(std::move(quiet)); }
  std::size_t liveShots() const { return world.findAllByType<BolaDisparoController>().size(); }
  // A dead player restarts the scene, and the crowd with it: the figures would not be the crowd's.
  bool playerAlive() const {
    const auto* p = world.findByType<PlayerController>();
    return p && !p->DevuelveMuerto();
  }

  eng::Log::Sink quiet;
  eng::HeadlessBackend backend;
  eng::World world;
  bool loaded = false;
};

void BM_HazardLabFrame(benchmark::State& state) {
  CrowdedLab lab(true);
  if (!lab.loaded) {
    state.SkipWithError("HazardLab does not load");
    return;
  }
  bench::timeFrames(state, lab.backend, lab.world, 600);  // after ten seconds, shots in flight everywhere
  if (!lab.playerAlive()) state.SkipWithError("the player died: the crowd no longer plays the scene");
  state.counters["live_shots"] = static_cast<double>(lab.liveShots());
  // Overlapping shape pairs that the physics keeps and tests every step.
  state.counters["pairs"] = lab.world.system<eng::PhysicsWorld>().pairCount();
}
BENCHMARK(BM_HazardLabFrame)->Unit(benchmark::kMicrosecond);

// Ten simulated minutes: the shots alive after one minute and after ten, and the most seen.
void BM_HazardLabTenMinutes(benchmark::State& state, bool catchWalls) {
  for (auto _ : state) {
    CrowdedLab lab(catchWalls);
    if (!lab.loaded) {
      state.SkipWithError("HazardLab does not load");
      return;
    }
    std::size_t most = 0, afterOne = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 1; f <= 10 * kFramesPerMinute; ++f) {
      eng::runFrame(lab.backend, lab.world);
      if (f % 60 == 0) most = std::max(most, lab.liveShots());
      if (f == kFramesPerMinute) afterOne = lab.liveShots();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::size_t afterTen = lab.liveShots();
    state.counters["live_shots_1min"] = static_cast<double>(afterOne);
    state.counters["live_shots_10min"] = static_cast<double>(afterTen);
    state.counters["max_live_shots"] = static_cast<double>(most);
    state.counters["ratio_10min_to_1min"] = afterOne ? static_cast<double>(afterTen) / afterOne : 0;
    state.counters["us_per_frame"] = wall / (10.0 * kFramesPerMinute) * 1e6;
    if (!lab.playerAlive()) state.SkipWithError("the player died: the crowd no longer plays the scene");
    if (afterOne == 0) state.SkipWithError("no shot alive after a minute: the shooters do not fire");
    if (afterTen > 2 * afterOne) state.SkipWithError("the shots alive keep growing: misses are not removed");
  }
}
BENCHMARK_CAPTURE(BM_HazardLabTenMinutes, catch_walls, true)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_HazardLabTenMinutes, bounds_only, false)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
