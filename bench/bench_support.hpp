#pragma once
// Small helpers shared by the benchmarks.

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// An emptied data folder of the benchmark's own under the system's temporary folder, so that no
// save or preference of an earlier run changes what is measured.
inline std::string freshDataDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("starwisp-" + name + "-bench");
  std::filesystem::remove_all(dir);
  return dir.string();
}

// The middle value (the upper of the two middle ones for an even count); 0 for none.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Seconds of this thread's processor time: on a machine busy with other work, time spent waiting for
// a processor would otherwise count against whichever of two compared runs was going.
inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace bench
