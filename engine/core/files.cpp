#include "engine/core/files.hpp"

#include "engine/core/log.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace eng::files {

bool writeAtomically(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    logError("cannot write ", path, ": ", std::strerror(errno));
    return false;
  }
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      logError("cannot write ", path, ": ", std::strerror(errno));
      ::close(fd);
      ::unlink(temp.c_str());
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    logError("cannot write ", path, ": ", std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    logError("cannot replace ", path, ": ", std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::optional<std::string> readAll(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[8192];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return std::nullopt;
  return out;
}

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool makeFolders(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) {
    logError("cannot create folder ", path, ": ", ec.message());
    return false;
  }
  return true;
}

bool setAside(const std::string& path, const std::string& suffix) {
  if (!exists(path)) return false;
  std::error_code ec;
  std::filesystem::rename(path, path + suffix, ec);
  if (ec) {
    logError("cannot move ", path, " aside: ", ec.message());
    return false;
  }
  return true;
}

}  // namespace eng::files
