// Frame cost of K animators, each keying four properties of its object and a child (a colour
// channel through the registry, scale, rotation, a child's position). Reports nanoseconds per
// animator per frame; the cost per animator should stay flat as K grows.

#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

class Tinted : public eng::Component {
 public:
  // The clip's track addresses this field as Tinted.color.a, so the type name and the string given
  // here have to match the JSON below.
  static void describe(eng::TypeBuilder<Tinted>& t) { t.field("color", &Tinted::color); }
  eng::Color color;
};
ENGINE_REGISTER_TYPE(Tinted);

std::string contentFolder() {
  const auto dir = std::filesystem::temp_directory_path() / "starwisp-bench-anim";
  std::filesystem::create_directories(dir / "anims");
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // any world reads the folder. The first and last keys agree (rotation 0 and 360 are the same
  // angle), so the loop has no jump.
  std::ofstream(dir / "anims" / "Pulse.json") << R"({"format": "starwisp-animator", "version": 1,
    "states": [{"name": "Pulse", "clip": {"length": 2, "loop": true, "tracks": [
      {"property": "Tinted.color.a", "keys": [[0, 1], [1, 0.3], [2, 1]]},
      {"property": "localScale", "keys": [[0, [1, 1]], [1, [1.2, 1.2]], [2, [1, 1]]]},
      {"property": "rotation", "keys": [[0, 0], [2, 360]]},
      {"path": "Glow", "property": "localPosition.y", "keys": [[0, 0], [0.5, 0.2], [1.5, -0.2], [2, 0]]}]}}]})";
  return dir.string();
}

struct PulseScene {
  explicit PulseScene(int k)
      : world(backend,
              {.contentDir = contentFolder(),
               .dataDir = (std::filesystem::temp_directory_path() / "starwisp-bench-anim-data").string()}) {
    for (int i = 0; i < k; ++i) {
      auto& o = world.createObject("pulse");
      // The name has to equal the path of the clip's fourth track, which moves this child.
      world.createObject("Glow", &o);
      o.addComponent<Tinted>();
      o.addComponent<eng::Animator>().controller = "Pulse";
    }
    // One frame runs here so that first-frame work stays out of the timings.
    eng::runFrame(backend, world);
  }
  // Declared before the world, which is constructed with it and must be destroyed first.
  eng::HeadlessBackend backend;
  eng::World world;
};

// Scene construction stays outside the clock; 300 frames of 100 animators divide the elapsed time
// by 30000.
double nsPerAnimatorFrame(int k, int frames) {
  PulseScene scene(k);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) eng::runFrame(scene.backend, scene.world);
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / (static_cast<double>(frames) * k);
}

void AnimatorFrame(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  PulseScene scene(k);
  for (auto _ : state) eng::runFrame(scene.backend, scene.world);
  state.counters["animators"] = k;
  // The inverted rate is seconds per animator: 100 animators in a 50 microsecond frame give 5e-7,
  // or 500 ns.
  state.counters["ns_per_animator"] = benchmark::Counter(
      static_cast<double>(k), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void AnimatorScaling(benchmark::State& state) {
  double small = 0, large = 0;
  for (auto _ : state) {
    // Each iteration overwrites both figures, so the counters report the last one.
    small = nsPerAnimatorFrame(100, 300);
    large = nsPerAnimatorFrame(3200, 60);
  }
  state.counters["ns_per_animator_100"] = small;
  state.counters["ns_per_animator_3200"] = large;
  state.counters["ratio_3200_to_100"] = large / small;
}

}  // namespace

BENCHMARK(AnimatorFrame)->Arg(100)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);
BENCHMARK(AnimatorScaling)->Iterations(3)->Unit(benchmark::kMillisecond);
