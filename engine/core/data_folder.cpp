/*
 * Chooses the folder for the game's data and keeps two running processes from using it at once.
 * resolveDataFolder picks the path and tries to create it; acquire takes an exclusive flock on a
 * file in such a folder and keeps the descriptor in fd_, so the lock lasts as long as that
 * descriptor stays open. The folder must exist by then, since acquire creates only the file.
 */
#include "engine/core/data_folder.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <unistd.h>

namespace eng {

// An override is used as given, without the name appended. With no override, XDG_DATA_HOME unset,
// HOME=/home/a and an empty folderName, the result is /home/a/.local/share/game.
std::string resolveDataFolder(const std::string& override, const std::string& folderName) {
  std::string dir = override;
  const std::string name = folderName.empty() ? std::string("game") : folderName;
  if (dir.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      dir = std::string(xdg) + "/" + name;
    else if (const char* home = std::getenv("HOME"); home && *home)
      dir = std::string(home) + "/.local/share/" + name;
    else
      dir = "./" + name + "-data";
  }
  files::makeFolders(dir);
  return dir;
}

std::string defaultContentFolder() {
#ifdef PROJECT_CONTENT_DIR
  return PROJECT_CONTENT_DIR;
#else
  return "content";
#endif
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
}

DataFolderLock::Result DataFolderLock::acquire(const std::string& folder, std::string& error) {
  const std::string path = folder + "/" + kFileName;
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold the
  // lock after the game ends. O_NOFOLLOW makes the open fail when the lock file's name is a
  // symbolic link.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because close may overwrite errno.
    const int why = errno;
    if (why != EWOULDBLOCK) {
      ::close(fd);
      error = "cannot lock " + path + ": " + std::strerror(why);
      return Result::Unavailable;
    }
    // The holder wrote its process id: name it, so that the player knows which game to close.
    char pid[24] = {};
    const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
    ::close(fd);
    std::string_view holder(pid, n > 0 ? static_cast<std::size_t>(n) : 0);
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.remove_suffix(1);
    error = "the data folder " + folder + " is in use by another running game" +
            (holder.empty() ? std::string() : " (process " + std::string(holder) + ")");
    return Result::InUse;
  }
  // Written only once the lock is held, so a refused process never erases the holder's id.
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
    logWarning("cannot write the process id into ", path, ": ", std::strerror(errno));
  fd_ = fd;
  return Result::Held;
}

}  // namespace eng
