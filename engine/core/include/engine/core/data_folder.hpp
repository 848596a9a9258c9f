#pragma once
// Where the game keeps what it writes (preferences, the save file, the log) and where it reads its
// content from.

#include <string>

namespace eng {

// `override` when given (the program's own choice: a command-line option, an environment variable
// of its own), else the game's folder in the per-user data folder ($XDG_DATA_HOME/NAME or
// ~/.local/share/NAME, NAME being `folderName`, "game" when empty). The folder is created if missing.
std::string resolveDataFolder(const std::string& override, const std::string& folderName);
// The content folder of the source tree the program was built from.
std::string defaultContentFolder();

}  // namespace eng

namespace eng {

// One running game per data folder: the advisory lock (flock) on the folder's lock file, held
// while this object lives (and by the system until the process ends, however it ends, so a
// killed game leaves nothing to clear). The lock file holds the holder's process id.
class DataFolderLock {
 public:
  static constexpr const char* kFileName = "running.lock";

  enum class Result {
    Held,         // this process holds the folder
    InUse,        // another process holds it; `error` says which
    Unavailable,  // the folder cannot be locked (a file system without locks): run on without it
  };

  DataFolderLock() = default;
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  // Tries once, without waiting. `error` says what went wrong unless the result is Held.
  Result acquire(const std::string& folder, std::string& error);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace eng
