// Start-up and memory of the real game process, against the game's budgets: the time from process
// start to the end of its first drawn frame (--frames 1: the process's whole life, so its exit is
// counted too) at most 150 ms, and the peak resident memory of a headless run at most 50 MiB. Each
// figure is the median of several runs; a median over its budget is reported as an error. The
// window figures need a display (run under xvfb-run); without one only the headless rows run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kFirstFrameBudgetMs = 150;
constexpr double kHeadlessPeakBudgetMiB = 50;
constexpr int kRuns = 7;

struct RunResult {
  double ms = 0;
  double peakMiB = 0;
  int status = -1;
};

RunResult runGame(std::vector<std::string> args) {
  const std::string data = (std::filesystem::temp_directory_path() / "starwisp-bench-startup").string();
  std::filesystem::remove_all(data);
  args.insert(args.begin(), {GAME_EXECUTABLE, "--data-dir", data});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }
  RunResult r;
  struct rusage usage {};
  int status = 0;
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return r;
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Runs the game kRuns times with `args`; the medians go into the counters. False (and the state
// skipped with an error) when a run failed.
bool measure(benchmark::State& state, const std::vector<std::string>& args, double& ms, double& peakMiB) {
  std::vector<double> times, peaks;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      const RunResult r = runGame(args);
      if (r.status != 0) {
        state.SkipWithError("the game did not exit cleanly");
        return false;
      }
      times.push_back(r.ms);
      peaks.push_back(r.peakMiB);
    }
    state.SetIterationTime(median(times) / 1000.0);
  }
  ms = median(times);
  peakMiB = median(peaks);
  state.counters["median_ms"] = ms;
  state.counters["peak_MiB"] = peakMiB;
  return true;
}

void FirstFrame(benchmark::State& state, bool window) {
  if (window && !haveDisplay()) {
    state.SkipWithError("no display: run under xvfb-run for the window figures");
    return;
  }
  std::vector<std::string> args{"--frames", "1"};
  if (!window) args.push_back("--headless");
  double ms = 0, peak = 0;
  if (!measure(state, args, ms, peak)) return;
  state.counters["ratio_to_150ms"] = ms / kFirstFrameBudgetMs;
  if (!window) state.counters["ratio_to_50MiB"] = peak / kHeadlessPeakBudgetMiB;
  if (ms > kFirstFrameBudgetMs) state.SkipWithError("the first frame came later than 150 ms");
  if (!window && peak > kHeadlessPeakBudgetMiB) state.SkipWithError("headless peak memory above 50 MiB");
}

// Ten seconds of the first level, headless: what a run holds once a level and its sounds are loaded.
void PlayingLevel(benchmark::State& state) {
  double ms = 0, peak = 0;
  if (!measure(state, {"--frames", "600", "--scene", "Level1.1", "--headless"}, ms, peak)) return;
  state.counters["ratio_to_50MiB"] = peak / kHeadlessPeakBudgetMiB;
  if (peak > kHeadlessPeakBudgetMiB) state.SkipWithError("headless peak memory above 50 MiB");
}

}  // namespace

BENCHMARK_CAPTURE(FirstFrame, window, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstFrame, headless, false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayingLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
