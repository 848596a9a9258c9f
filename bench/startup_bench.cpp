// Start-up and memory of the real game process: the time from process start to the end of its
// first drawn frame (with the window when a display is there, headless otherwise), and the peak
// resident memory while a level plays for ten seconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct RunResult {
  double seconds = 0;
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
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  r.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

bool haveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

std::vector<std::string> windowOrHeadless(std::vector<std::string> args) {
  if (!haveDisplay()) args.push_back("--headless");
  return args;
}

void StartupToFirstFrame(benchmark::State& state) {
  RunResult r;
  for (auto _ : state) {
    r = runGame(windowOrHeadless({"--frames", "1"}));
    if (r.status != 0) {
      state.SkipWithError("the game did not exit cleanly");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.SetLabel(haveDisplay() ? "window" : "headless (no DISPLAY)");
  state.counters["peak_MiB"] = r.peakMiB;
}

void PeakMemoryPlaying(benchmark::State& state) {
  RunResult r;
  for (auto _ : state) {
    r = runGame(windowOrHeadless({"--frames", "600", "--scene", "Level1.1"}));
    if (r.status != 0) {
      state.SkipWithError("the game did not exit cleanly");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
  state.SetLabel(haveDisplay() ? "window, 600 frames" : "headless, 600 frames");
  state.counters["peak_MiB"] = r.peakMiB;
  // Ten seconds of play at 60 frames per second: how much faster than real time the run went.
  state.counters["ratio_to_real_time"] = r.seconds > 0 ? r.seconds / 10.0 : 0;
}

}  // namespace

BENCHMARK(StartupToFirstFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemoryPlaying)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
