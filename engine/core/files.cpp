#include "engine/core/files.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace eng::files {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // mkostemp's XXXXXX
// A temporary bigger than this was not written by us and is never read back.
constexpr std::size_t kMaxRecoveredBytes = 1 << 20;
// As the system's own limit on the links of one path (ELOOP).
constexpr int kMaxLinkHops = 40;

std::string folderOf(const std::string& path) {
  // A bare name such as "save.dat" has an empty parent path, which open() would refuse; "." names
  // the working folder instead.
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

thread_local ReadLog* innermostReadLog = nullptr;

std::function<void(const std::string&)>& folderChangeListener() {
  // Built on first use, so a listener can be set even while other static objects are still being
  // constructed.
  static std::function<void(const std::string&)> listener;
  return listener;
}

// What a path is when it is not a regular file, worded to follow it.
std::string kindText(mode_t mode) {
  if (S_ISFIFO(mode)) return "is a FIFO (named pipe), not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a regular file";
  if (S_ISSOCK(mode)) return "is a socket, not a regular file";
  if (S_ISDIR(mode)) return "is a folder, not a file";
  return "is not a regular file";
}

std::string errnoText(const char* what, int error) {
  if (error == ENOENT) return "does not exist";
  return std::string(what) + ": " + std::strerror(error);
}

// The file that `path` names once its symbolic links are followed (a name that does not exist
// yet, a link's missing target included, is its own), or nothing with `why` set when the path
// cannot be examined or names something that is not a regular file. Nothing is opened.
std::optional<std::string> fileBehind(const std::string& path, std::string& why) {
  std::string p = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) {
      if (errno == ENOENT) return p;
      why = errnoText("cannot be examined", errno);
      return std::nullopt;
    }
    if (S_ISREG(st.st_mode)) return p;
    if (!S_ISLNK(st.st_mode)) {
      why = (p == path ? std::string() : "points to " + p + ", which ") + kindText(st.st_mode);
      return std::nullopt;
    }
    std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    const ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
      why = errnoText("is a symbolic link that cannot be read", n < 0 ? errno : ENAMETOOLONG);
      return std::nullopt;
    }
    const fs::path to(std::string(link.data(), static_cast<std::size_t>(n)));
    p = to.is_absolute() ? to.string() : (fs::path(p).parent_path() / to).string();
  }
  why = "is a chain of more than " + std::to_string(kMaxLinkHops) + " symbolic links";
  return std::nullopt;
}

// Makes a rename in `folder` survive a power cut. A failure is logged: the file is in place for
// this run, only its durability is in doubt.
void flushFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0)
    logWarning("cannot flush folder ", folder, " to the disk: ", std::strerror(errno));
  // Closed only after the message is made, because close() may change errno. The listener below is
  // told even if the flush failed, as the change is already in place.
  if (fd >= 0) ::close(fd);
  if (folderChangeListener()) folderChangeListener()(folder);
}

bool writeAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // write() may take fewer bytes than asked: of 10000 it may take 4096, and the next round
    // offers the other 5904. EINTR means nothing was written yet, so the same bytes are offered
    // again.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The temporaries that writes to `path` leave: ours (NAME.tmp-PID-XXXXXX, `writer` set to PID)
// and those of earlier versions of the game (NAME.tmp-XXXXXX and the fixed NAME.tmp, `writer` 0).
bool isTemporaryOf(const std::string& name, const std::string& base, long& writer) {
  writer = 0;
  if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) return false;
  const std::string_view rest = std::string_view(name).substr(base.size());
  if (rest == ".tmp") return true;
  if (!rest.starts_with(kTempMark)) return false;
  const std::string_view tail = rest.substr(kTempMark.size());
  if (tail.size() == kTempRandomChars) return true;
  const std::size_t dash = tail.find('-');
  if (dash == 0 || dash == std::string_view::npos || tail.size() - dash - 1 != kTempRandomChars) return false;
  const std::string_view digits = tail.substr(0, dash);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
  return ec == std::errc() && end == digits.data() + digits.size() && writer > 0;
}

// Another process that is still running, and so may still be writing its temporary.
bool otherProcessRuns(long pid) {
  if (pid <= 0 || pid == static_cast<long>(::getpid())) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

std::string sizeText(std::size_t bytes) {
  if (bytes < 1024) return std::to_string(bytes) + " bytes";
  const bool mebi = bytes >= (std::size_t{1} << 20);
  const double value = static_cast<double>(bytes) / (mebi ? 1 << 20 : 1 << 10);
  char text[32];
  if (value == static_cast<double>(static_cast<std::size_t>(value)))
    std::snprintf(text, sizeof text, "%zu %s", static_cast<std::size_t>(value), mebi ? "MiB" : "KiB");
  else
    std::snprintf(text, sizeof text, "%.1f %s", value, mebi ? "MiB" : "KiB");
  return text;
}

bool writeAtomically(const std::string& path, const std::string& bytes) {
  std::string why;
  const auto target = fileBehind(path, why);
  if (!target) {
    logError("cannot write ", path, ": it ", why, "; nothing was written");
    return false;
  }
  // A name of its own for every write, so that two writers never share or tear one temporary, and
  // one that names its process, so that a start-up clean-up knows whose it is.
  std::string temp = *target + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
                     std::string(kTempRandomChars, 'X');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    logError("cannot write ", path, ": ", std::strerror(errno));
    return false;
  }
  const auto failed = [&](const char* what) {
    logError(what, path, ": ", std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  };
  if (::fchmod(fd, 0644) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return failed("cannot write ");
  }
  if (::close(fd) != 0) return failed("cannot write ");
  if (std::rename(temp.c_str(), target->c_str()) != 0) return failed("cannot replace ");
  flushFolder(folderOf(*target));
  return true;
}

bool canWrite(const std::string& path, std::string& why) {
  const auto target = fileBehind(path, why);
  if (!target) return false;
  struct stat st {};
  if (::stat(target->c_str(), &st) == 0) {
    if (::access(target->c_str(), W_OK) == 0) return true;
    why = errnoText("cannot be written", errno);
    return false;
  }
  const std::string folder = folderOf(*target);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = "cannot be created: there is no folder " + folder;
    return false;
  }
  if (::access(folder.c_str(), W_OK | X_OK) == 0) return true;
  why = errnoText(("cannot be created in " + folder).c_str(), errno);
  return false;
}

ReadLog::ReadLog() : outer_(innermostReadLog) { innermostReadLog = this; }

ReadLog::~ReadLog() { innermostReadLog = outer_; }

void ReadLog::note(const std::string& path) {
  for (ReadLog* log = innermostReadLog; log; log = log->outer_) log->paths_.insert(path);
}

std::optional<std::string> readAll(const std::string& path, std::size_t maxBytes, std::string* why) {
  ReadLog::note(path);
  const auto refuse = [&](std::string what) -> std::optional<std::string> {
    if (why) *why = std::move(what);
    return std::nullopt;
  };
  const auto tooBig = [&](std::size_t size) {
    return refuse("is " + sizeText(size) + ", over the limit of " + sizeText(maxBytes));
  };
  // Examined before it is opened: opening a FIFO waits for a writer, and a device may have no end.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return refuse(errnoText("cannot be read", errno));
  if (!S_ISREG(st.st_mode)) return refuse(kindText(st.st_mode));
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooBig(static_cast<std::size_t>(st.st_size));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return refuse(errnoText("cannot be opened", errno));
  // It may have been swapped for something else between the two looks.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return refuse(kindText(st.st_mode));
  }
  std::string out;
  out.reserve(std::min(static_cast<std::size_t>(st.st_size), maxBytes));
  char buf[8192];
  int error = 0;
  while (out.size() <= maxBytes) {
    const ssize_t n = ::read(fd, buf, std::min(sizeof buf, maxBytes + 1 - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (error != 0) return refuse(errnoText("cannot be read", error));
  if (out.size() > maxBytes)
    return refuse("grew past the limit of " + sizeText(maxBytes) + " while it was read");
  return out;
}

bool exists(const std::string& path) {
  ReadLog::note(path);
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool makeFolders(const std::string& path) {
  std::error_code ec;
  // A folder that already exists sets no error, so the result is true then as well.
  fs::create_directories(path, ec);
  if (ec) {
    logError("cannot create folder ", path, ": ", ec.message());
    return false;
  }
  return true;
}

std::optional<std::string> setAside(const std::string& path, const std::string& suffix) {
  std::string why;
  const auto target = fileBehind(path, why);
  if (!target || !exists(*target)) return std::nullopt;
  const std::string aside = *target + suffix;
  if (std::rename(target->c_str(), aside.c_str()) != 0) {
    logError("cannot move ", *target, " aside: ", std::strerror(errno));
    return std::nullopt;
  }
  if (folderChangeListener()) folderChangeListener()(folderOf(*target));
  return aside;
}

bool recoverInterruptedWrites(const std::string& path,
                              const std::function<bool(std::string_view bytes)>& isComplete) {
  // Through a symbolic link the temporaries are beside the link's target, where they were written.
  std::string why;
  const auto file = fileBehind(path, why);
  if (!file) return false;  // not a file of ours: its reader says what it is
  const std::string folder = folderOf(*file);
  const std::string base = fs::path(*file).filename().string();
  std::vector<fs::path> temps;
  std::error_code ec;
  long writer = 0;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!isTemporaryOf(it->path().filename().string(), base, writer) || !it->is_regular_file(ec)) continue;
    if (otherProcessRuns(writer))
      logWarning(path, ": left ", it->path().filename().string(), " alone: process ", writer,
                 ", which is writing it, is still running");
    else
      temps.push_back(it->path());
  }
  if (temps.empty()) return false;

  // The candidate: the newest complete temporary that is not older than the file it would replace.
  std::optional<fs::file_time_type> current;
  if (exists(*file)) current = fs::last_write_time(*file, ec);
  const fs::path* best = nullptr;
  fs::file_time_type bestTime;
  for (const fs::path& t : temps) {
    if (!isComplete) break;
    const auto time = fs::last_write_time(t, ec);
    if (ec || (current && time < *current) || (best && time <= bestTime)) continue;
    const auto bytes = readAll(t.string(), kMaxRecoveredBytes);
    if (!bytes || !isComplete(*bytes)) continue;
    best = &t;
    bestTime = time;
  }

  bool tookOver = false;
  if (best) {
    // It may never have been flushed: make its bytes durable before it becomes the file.
    const int fd = ::open(best->c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (flushed && std::rename(best->c_str(), file->c_str()) == 0) {
      logWarning(path, ": took over ", best->filename().string(),
                 ", a complete write that an interruption kept from replacing the file");
      tookOver = true;
    } else {
      logWarning(path, ": cannot take over ", best->filename().string(), ": ", std::strerror(errno));
    }
  }
  for (const fs::path& t : temps) {
    if (tookOver && &t == best) continue;
    if (fs::remove(t, ec))
      logWarning(path, ": removed ", t.filename().string(), ", left by a write that was interrupted");
    else if (ec)
      logWarning(path, ": cannot remove ", t.filename().string(), ": ", ec.message());
  }
  flushFolder(folder);
  return tookOver;
}

void setFolderChangeListener(std::function<void(const std::string& folder)> listener) {
  folderChangeListener() = std::move(listener);
}

}  // namespace eng::files
