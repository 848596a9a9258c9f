// The live reload's cost while nothing changes (--watch): the watch's work between two frames of
// the heaviest part, against one look at all of its files (a stat each) measured in the same run.
// The watch looks at the files once every 250 ms, so a frame carries about a fifteenth of a look;
// a watch that looked every frame (or read, parsed or checked anything) would show in both the
// ratio and the share of the 16.7 ms frame, and either past its bound is reported as an error.
// Beside them, the time the scene's check takes (what a reload adds before its load).

#include "bench_support.hpp"
#include "scene_watch.hpp"

#include "engine/core/file_watcher.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

using Clock = SceneWatch::Clock;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr int kFramesPerRound = 60;  // a second of play
// Bounds: at most a fifth of a look per frame (the watch looks every 15th frame), and 0.1 % of the
// frame budget.
constexpr double kMostLooksPerFrame = 0.2;
constexpr double kMostShareOfFrame = 0.1;

void BM_WatchPoll(benchmark::State& state) {
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = PROJECT_CONTENT_DIR, .dataDir = bench::freshDataDir("watch")});
  if (!world.loadSceneNow("Level6.3")) return state.SkipWithError("the scene does not load");
  std::string error;
  auto watch = SceneWatch::start(world, error);
  if (!watch) return state.SkipWithError(error.c_str());
  Clock::time_point now{};
  // The first call takes up the scene: its check (as a reload's) and its list of files.
  const auto takeUp = std::chrono::steady_clock::now();
  watch->frame(now);
  const double takeUpSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - takeUp).count();
  // The same files, looked at on every call.
  eng::FileWatcher everyCall(Clock::duration::zero());
  everyCall.watch(watch->watched(), now);
  double watchSeconds = 0, lookSeconds = 0;
  long frames = 0;
  for (auto _ : state) {
    const double t0 = bench::threadSeconds();
    for (int i = 0; i < kFramesPerRound; ++i) {
      now += kFrame;
      watch->frame(now);
    }
    const double t1 = bench::threadSeconds();
    for (int i = 0; i < kFramesPerRound; ++i) {
      now += kFrame;
      benchmark::DoNotOptimize(everyCall.poll(now));
    }
    const double t2 = bench::threadSeconds();
    state.SetIterationTime(t1 - t0);
    watchSeconds += t1 - t0;
    lookSeconds += t2 - t1;
    frames += kFramesPerRound;
  }
  if (watch->reloads() != 0) return state.SkipWithError("the scene reloaded, though nothing changed");
  const double perFrame = watchSeconds / static_cast<double>(frames);
  const double perLook = lookSeconds / static_cast<double>(frames);
  const double looksPerFrame = perFrame / perLook;
  const double share = 100 * perFrame / std::chrono::duration<double>(kFrame).count();
  state.counters["files"] = static_cast<double>(watch->watched().size());
  state.counters["check_ms"] = 1e3 * takeUpSeconds;
  state.counters["watch_ns_per_frame"] = 1e9 * perFrame;
  state.counters["look_ns"] = 1e9 * perLook;
  state.counters["looks_per_frame"] = looksPerFrame;
  state.counters["share_of_frame_pct"] = share;
  if (looksPerFrame > kMostLooksPerFrame)
    state.SkipWithError("the watch looks at the files more often than every fifth frame");
  else if (share > kMostShareOfFrame)
    state.SkipWithError("the watch takes 0.1 % or more of the frame budget");
}
// A round is a second of play: its time is the watch's over 60 frames (thread time).
BENCHMARK(BM_WatchPoll)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
