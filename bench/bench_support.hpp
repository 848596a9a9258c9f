#pragma once
// Small helpers shared by the benchmarks.

#include <algorithm>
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

}  // namespace bench
