// The project's patched Box2D against Debian's Box2D as it ships, both compiled from the same source
// package with the same flags: the same bare scene (bench/box2d_compare/box2d_scene.cpp) is built
// into one module per library, and the two are stepped in alternating blocks of 50 steps, so that a
// busy machine weighs on both alike. Reports processor microseconds per step for each and the
// ratio patched / Debian (the median over the blocks); `checksum_*` shows what each library made
// of the scene (the margin patch lets them differ a little).

#include "bench/bench_support.hpp"

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

class SceneModule {
 public:
  explicit SceneModule(const char* path) : handle_(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
      error_ = dlerror();
      return;
    }
    create_ = reinterpret_cast<void* (*)(int)>(dlsym(handle_, "box2d_scene_create"));
    step_ = reinterpret_cast<void (*)(void*, int)>(dlsym(handle_, "box2d_scene_step"));
    checksum_ = reinterpret_cast<double (*)(void*)>(dlsym(handle_, "box2d_scene_checksum"));
    destroy_ = reinterpret_cast<void (*)(void*)>(dlsym(handle_, "box2d_scene_destroy"));
    if (!create_ || !step_ || !checksum_ || !destroy_)
      error_ = std::string(path) + ": a scene function is missing";
  }
  ~SceneModule() {
    if (handle_) dlclose(handle_);
  }
  SceneModule(const SceneModule&) = delete;
  SceneModule& operator=(const SceneModule&) = delete;

  const std::string& error() const { return error_; }
  void* create(int cells) const { return create_(cells); }
  void step(void* scene, int steps) const { step_(scene, steps); }
  double checksum(void* scene) const { return checksum_(scene); }
  void destroy(void* scene) const { destroy_(scene); }

 private:
  void* handle_;
  std::string error_;
  void* (*create_)(int) = nullptr;
  void (*step_)(void*, int) = nullptr;
  double (*checksum_)(void*) = nullptr;
  void (*destroy_)(void*) = nullptr;
};

double timeBlock(const SceneModule& m, void* scene, int steps) {
  const double t0 = bench::threadSeconds();
  m.step(scene, steps);
  return bench::threadSeconds() - t0;
}

// Arguments: the number of cells (each two kinematic bars, a breathing plate, a quarter of a
// circle), the number of steps.
void BM_Box2dPatchedVsDebian(benchmark::State& state) {
  const SceneModule patched(BOX2D_SCENE_PATCHED), debian(BOX2D_SCENE_DEBIAN);
  for (const SceneModule* m : {&patched, &debian})
    if (!m->error().empty()) {
      state.SkipWithError(m->error().c_str());
      return;
    }
  const int cells = static_cast<int>(state.range(0));
  const int steps = static_cast<int>(state.range(1));
  constexpr int kBlock = 50;
  for (auto _ : state) {
    void* p = patched.create(cells);
    void* d = debian.create(cells);
    double patchedSeconds = 0, debianSeconds = 0;
    std::vector<double> ratios;
    for (int done = 0; done < steps; done += kBlock) {
      const double ps = timeBlock(patched, p, kBlock), ds = timeBlock(debian, d, kBlock);
      patchedSeconds += ps;
      debianSeconds += ds;
      ratios.push_back(ps / ds);
    }
    const int stepped = (steps + kBlock - 1) / kBlock * kBlock;
    state.counters["patched_us"] = patchedSeconds / stepped * 1e6;
    state.counters["debian_us"] = debianSeconds / stepped * 1e6;
    state.counters["ratio"] = bench::median(ratios);
    state.counters["checksum_patched"] = patched.checksum(p);
    state.counters["checksum_debian"] = debian.checksum(d);
    patched.destroy(p);
    debian.destroy(d);
  }
}
BENCHMARK(BM_Box2dPatchedVsDebian)
    ->ArgNames({"cells", "steps"})
    ->Args({250, 1200})
    ->Args({1000, 600})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
