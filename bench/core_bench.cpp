// Frame cost of a scene of K objects whose behaviours each ask find-by-type every physics step.
// Reports nanoseconds per object per frame; the cost per object should stay flat as K grows.

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

class Target : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Target>&) {}
};
ENGINE_REGISTER_TYPE(Target);

class Seeker : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Seeker>&) {}
  int found = 0;

 protected:
  void onPhysicsStep() override {
    if (world().findByType<Target>()) ++found;
  }
  void onFrame() override {
    const eng::Vec3 p = object().position();
    object().setPosition({p.x + 0.001f, p.y, p.z});
  }
};
ENGINE_REGISTER_TYPE(Seeker);

struct SeekerScene {
  explicit SeekerScene(int k)
      : world(backend,
              {.contentDir = {},
               .dataDir = (std::filesystem::temp_directory_path() / "starwisp-bench-core").string()}) {
    // The seekers first and the live target last, after some inactive instances, as a real scene
    // has: a scan of the objects in creation order passes every seeker before it finds the target,
    // so the figure per object grows with the count unless the lookup is indexed.
    for (int i = 0; i < k; ++i) world.createObject("seeker").addComponent<Seeker>();
    for (int i = 0; i < 16; ++i)
      world.createObject("inactive").addComponent<Target>().object().setActive(false);
    world.createObject("target").addComponent<Target>();
    eng::runFrame(backend, world);
  }
  eng::HeadlessBackend backend;
  eng::World world;
};

double nsPerObjectFrame(int k, int frames) {
  SeekerScene scene(k);
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) eng::runFrame(scene.backend, scene.world);
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / (static_cast<double>(frames) * k);
}

void FindByTypeFrame(benchmark::State& state) {
  const auto k = static_cast<int>(state.range(0));
  SeekerScene scene(k);
  for (auto _ : state) eng::runFrame(scene.backend, scene.world);
  state.counters["objects"] = k;
  state.counters["ns_per_object"] = benchmark::Counter(
      static_cast<double>(k), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The three sizes measured side by side, with the ratio that must stay under 1.5.
void FindByTypeScaling(benchmark::State& state) {
  double small = 0, medium = 0, large = 0;
  for (auto _ : state) {
    small = nsPerObjectFrame(500, 400);
    medium = nsPerObjectFrame(2000, 100);
    large = nsPerObjectFrame(8000, 25);
  }
  state.counters["ns_per_object_500"] = small;
  state.counters["ns_per_object_2000"] = medium;
  state.counters["ns_per_object_8000"] = large;
  state.counters["ratio_8000_to_500"] = large / small;
  if (large / small > 1.5) state.SkipWithError("find-by-type cost grows with the object count");
}

}  // namespace

BENCHMARK(FindByTypeFrame)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindByTypeScaling)->Iterations(3)->Unit(benchmark::kMillisecond);
