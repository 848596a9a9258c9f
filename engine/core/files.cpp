/*
 * Stores data by writing a temporary beside the target and renaming it into place, and sorts out
 * temporaries left by a kill. Writing and recovery share one naming scheme, and both finish in
 * flushFolder, which makes the rename durable and then tells the one registered listener. Recovery
 * has to run before the first write to the same path, since it cannot tell a temporary still in
 * use from an abandoned one.
 */
#include "engine/core/files.hpp"

#include "engine/core/log.hpp"

#include <cerrno>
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

// writeAtomically builds names from these two values and isTemporaryOf recognises them by the same
// two, so a change here also changes which leftovers recovery finds.
constexpr std::string_view kTempMark = ".tmp-";
constexpr std::size_t kTempRandomChars = 6;  // mkostemp's XXXXXX
// A temporary bigger than this was not written by us and is never read back.
constexpr std::uintmax_t kMaxRecoveredBytes = 1 << 20;

std::string folderOf(const std::string& path) {
  // A bare name such as "save.dat" has an empty parent path, which open() would refuse; "." names
  // the working folder instead.
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

std::function<void(const std::string&)>& folderChangeListener() {
  // Built on first use, so a listener can be set even while other static objects are still being
  // constructed.
  static std::function<void(const std::string&)> listener;
  return listener;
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

// The temporaries that writes to `path` leave: ours (NAME.tmp-XXXXXX) and the fixed NAME.tmp of
// earlier versions of the game.
bool isTemporaryOf(const std::string& name, const std::string& base) {
  // The name must be longer than the base, so the file itself never matches. For "save.dat",
  // "save.dat.tmp-a1B2c3" leaves 11 characters (5 + 6) and matches; "save.dat.tmp-old" leaves 8
  // and does not.
  if (name.size() <= base.size() || name.compare(0, base.size(), base) != 0) return false;
  const std::string_view rest = std::string_view(name).substr(base.size());
  return rest == ".tmp" ||
         (rest.size() == kTempMark.size() + kTempRandomChars && rest.starts_with(kTempMark));
}

}  // namespace

bool writeAtomically(const std::string& path, const std::string& bytes) {
  // A name of its own for every write, so that two writers never share or tear one temporary.
  std::string temp = path + std::string(kTempMark) + std::string(kTempRandomChars, 'X');
  // mkostemp writes the random characters into `temp` itself, so from here on it holds the real
  // name.
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    logError("cannot write ", path, ": ", std::strerror(errno));
    return false;
  }
  const auto failed = [&](const char* what) {
    // Logged before the unlink, which may overwrite errno.
    logError(what, path, ": ", std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  };
  // mkostemp creates the file for its owner alone, hence the fchmod. The fsync has to precede the
  // rename: otherwise a power cut could leave the final name on a file whose bytes never reached
  // the disk.
  if (::fchmod(fd, 0644) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
    // close() may change errno, which failed() is about to print.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return failed("cannot write ");
  }
  if (::close(fd) != 0) return failed("cannot write ");
  // The temporary lies in the same folder, so this stays within one file system, where rename
  // replaces the target in one step.
  if (std::rename(temp.c_str(), path.c_str()) != 0) return failed("cannot replace ");
  flushFolder(folderOf(path));
  return true;
}

std::optional<std::string> readAll(const std::string& path, std::size_t limit) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buf[8192];
  std::size_t n;
  // The last request is cut to what the limit still allows: with a limit of 10000, first 8192
  // bytes are asked for, then 1808.
  while (out.size() < limit && (n = std::fread(buf, 1, std::min(sizeof buf, limit - out.size()), f)) > 0)
    out.append(buf, n);
  // fread ends the loop alike at the end of the file and on an error. Only ferror tells them
  // apart, and it must be asked before fclose.
  const bool bad = std::ferror(f) != 0;
  std::fclose(f);
  if (bad) return std::nullopt;
  return out;
}

bool exists(const std::string& path) {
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

bool setAside(const std::string& path, const std::string& suffix) {
  if (!exists(path)) return false;
  std::error_code ec;
  fs::rename(path, path + suffix, ec);
  if (ec) {
    logError("cannot move ", path, " aside: ", ec.message());
    return false;
  }
  if (folderChangeListener()) folderChangeListener()(folderOf(path));
  return true;
}

bool recoverInterruptedWrites(const std::string& path,
                              const std::function<bool(std::string_view bytes)>& isComplete) {
  const std::string folder = folderOf(path);
  const std::string base = fs::path(path).filename().string();
  // Collected first, so that nothing is renamed or removed while the folder is being iterated.
  std::vector<fs::path> temps;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (isTemporaryOf(it->path().filename().string(), base) && it->is_regular_file(ec))
      temps.push_back(it->path());
  if (temps.empty()) return false;

  // The candidate: the newest complete temporary that is not older than the file it would replace.
  std::optional<fs::file_time_type> current;
  // Without a file at `path`, `current` stays empty and a complete temporary of any age qualifies.
  if (exists(path)) current = fs::last_write_time(path, ec);
  const fs::path* best = nullptr;
  fs::file_time_type bestTime;
  for (const fs::path& t : temps) {
    if (!isComplete) break;
    const auto time = fs::last_write_time(t, ec);
    // The cheap checks on age and size come before reading. With the file at 10:00 and temporaries
    // at 9:58, 10:01 and 10:03, the first is skipped and the last wins if complete, otherwise the
    // second does.
    if (ec || (current && time < *current) || (best && time <= bestTime)) continue;
    if (fs::file_size(t, ec) > kMaxRecoveredBytes || ec) continue;
    const auto bytes = readAll(t.string());
    if (!bytes || !isComplete(*bytes)) continue;
    // Points into `temps`, which must not change from here on; the removal loop compares
    // addresses.
    best = &t;
    bestTime = time;
  }

  bool tookOver = false;
  if (best) {
    // It may never have been flushed: make its bytes durable before it becomes the file.
    const int fd = ::open(best->c_str(), O_RDONLY | O_CLOEXEC);
    const bool flushed = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    if (flushed && std::rename(best->c_str(), path.c_str()) == 0) {
      logWarning(path, ": took over ", best->filename().string(),
                 ", a complete write that an interruption kept from replacing the file");
      tookOver = true;
    } else {
      logWarning(path, ": cannot take over ", best->filename().string(), ": ", std::strerror(errno));
    }
  }
  for (const fs::path& t : temps) {
    // This one now bears the final name, so there is nothing left under the old one.
    if (tookOver && &t == best) continue;
    if (fs::remove(t, ec))
      logWarning(path, ": removed ", t.filename().string(), ", left by a write that was interrupted");
    else if (ec)
      logWarning(path, ": cannot remove ", t.filename().string(), ": ", ec.message());
  }
  // One flush, and one call of the listener, covers the rename and all the removals.
  flushFolder(folder);
  return tookOver;
}

void setFolderChangeListener(std::function<void(const std::string& folder)> listener) {
  folderChangeListener() = std::move(listener);
}

}  // namespace eng::files
