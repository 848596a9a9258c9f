// Start-up and memory of the real game process, against the game's budgets: the time from process
// start to its first drawn frame at most 150 ms, and the peak resident memory of a headless run at
// most 50 MiB. A `--frames 1` run stops after its first frame, so its whole life is the figure: an
// upper bound, since its exit (the sound device closing, the window going) is counted too. Each
// figure is the median of several runs; a median over its budget is reported as an error naming
// it. The window figures need a display (run under xvfb-run); without one they are skipped.

#include "bench/bench_support.hpp"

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
  double ms = 0;       // to the first frame shown
  double wholeMs = 0;  // to the end of the process
  double peakMiB = 0;
  int status = -1;
};

constexpr std::string_view kFirstFrameLine = "first frame presented\n";

RunResult runGame(std::vector<std::string> args) {
  const std::string data = (std::filesystem::temp_directory_path() / "starwisp-bench-startup").string();
  std::filesystem::remove_all(data);
  args.insert(args.begin(), {GAME_EXECUTABLE, "--data-dir", data});
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The game says on its stderr when it has shown its first frame; the rest of what it writes there
  // is read and dropped.
  int pipeFds[2];
  RunResult r;
  if (pipe(pipeFds) != 0) return r;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDERR_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    setenv("STARWISP_SAY_FIRST_FRAME", "1", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string said;  // kept only until the line is found
  bool shown = false;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
    if (shown) continue;
    said.append(buffer, static_cast<std::size_t>(n));
    shown = said.find(kFirstFrameLine) != std::string::npos;
    if (shown)
      r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }
  close(pipeFds[0]);
  struct rusage usage {};
  int status = 0;
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0) return r;
  r.wholeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  if (!shown) r.ms = r.wholeMs;  // never said: count it all
  r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Runs the game kRuns times with `args`: the medians of its time to the first frame shown, of its
// whole run and of its peak memory go into the counters, and the first and last into `ms`, `peakMiB`. False
// (and the state skipped with an error) when a run failed. With `paired`, each run is followed by
// one with those arguments (the headless start), and `ratio_to_headless` is the ratio of the two
// medians of the time to the first frame: what a loaded machine does to both cancels out.
bool measure(benchmark::State& state, const std::vector<std::string>& args, double& ms, double& peakMiB,
             const std::vector<std::string>* paired = nullptr) {
  std::vector<double> times, wholes, peaks, pairedTimes;
  for (auto _ : state) {
    for (int i = 0; i < kRuns; ++i) {
      const RunResult r = runGame(args);
      const RunResult p = paired ? runGame(*paired) : RunResult{.status = 0};
      if (r.status != 0 || p.status != 0) {
        state.SkipWithError("the game did not exit cleanly");
        return false;
      }
      times.push_back(r.ms);
      wholes.push_back(r.wholeMs);
      peaks.push_back(r.peakMiB);
      pairedTimes.push_back(p.ms);
    }
    state.SetIterationTime(bench::median(times) / 1000.0);
  }
  ms = bench::median(times);
  peakMiB = bench::median(peaks);
  state.counters["median_ms"] = ms;
  state.counters["whole_process_ms"] = bench::median(wholes);
  state.counters["peak_MiB"] = peakMiB;
  if (paired) state.counters["ratio_to_headless"] = ms / bench::median(pairedTimes);
  return true;
}

// An error naming each figure over its budget (the counters are not printed then).
void checkBudgets(benchmark::State& state, double ms, double peakMiB, bool timeCounts, bool peakCounts) {
  std::string over;
  auto add = [&over](bool counts, double value, double budget, const std::string& what) {
    if (!counts || value <= budget) return;
    over += (over.empty() ? "" : "; ") + what + " " + std::to_string(static_cast<int>(value)) +
            ", over its budget of " + std::to_string(static_cast<int>(budget));
  };
  add(timeCounts, ms, kFirstFrameBudgetMs, "first frame ms");
  add(peakCounts, peakMiB, kHeadlessPeakBudgetMiB, "headless peak MiB");
  if (over.empty()) return;
  // What a loaded machine does not hide, since the counters are not printed.
  if (const auto ratio = state.counters.find("ratio_to_headless"); ratio != state.counters.end())
    over += " (" + std::to_string(static_cast<double>(ratio->second)) + " times the headless start)";
  state.SkipWithError(over.c_str());
}

void FirstFrame(benchmark::State& state, bool window) {
  if (window && !haveDisplay()) {
    state.SkipWithError("no display: run under xvfb-run for the window figures");
    return;
  }
  std::vector<std::string> args{"--frames", "1"};
  if (!window) args.push_back("--headless");
  // The window's start against the headless one's, run in turn (ratio_to_headless).
  const std::vector<std::string> headless{"--frames", "1", "--headless"};
  double ms = 0, peak = 0;
  if (!measure(state, args, ms, peak, window ? &headless : nullptr)) return;
  state.counters["ratio_to_150ms"] = ms / kFirstFrameBudgetMs;
  if (!window) state.counters["ratio_to_50MiB"] = peak / kHeadlessPeakBudgetMiB;
  checkBudgets(state, ms, peak, true, !window);
}

// Ten seconds of the first level, headless: what a run holds once a level and its sounds are loaded.
void PlayingLevel(benchmark::State& state) {
  double ms = 0, peak = 0;
  if (!measure(state, {"--frames", "600", "--scene", "Level1.1", "--headless"}, ms, peak)) return;
  state.counters["ratio_to_50MiB"] = peak / kHeadlessPeakBudgetMiB;
  checkBudgets(state, ms, peak, false, true);
}

}  // namespace

BENCHMARK_CAPTURE(FirstFrame, window, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstFrame, headless, false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayingLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
