#pragma once
// A fresh data folder of a tool's own run, made under $TMPDIR (or /tmp) with mkdtemp and removed
// with everything in it when the run ends, so that two runs at once, or runs by different users,
// never share one.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace tools {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + ".XXXXXX";
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // Empty when the folder could not be made; say so with failed().
  const std::string& path() const { return path_; }
  bool failed(const char* tool) const {
    if (!path_.empty()) return false;
    std::perror((std::string(tool) + ": cannot make a temporary data folder").c_str());
    return true;
  }

 private:
  std::string path_;
};

}  // namespace tools
