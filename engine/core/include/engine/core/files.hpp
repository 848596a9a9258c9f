#pragma once
// File helpers shared by everything that stores or reads data: bounded whole-file reads that touch
// nothing but regular files, atomic replacement that writes through symbolic links, and the
// clean-up after a write that a crash interrupted.

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace eng::files {

// The largest file of the content folder (a scene, a prefab, a clip, the texts...) that is read;
// the biggest the game ships is a few dozen KiB. The scene checker reports a file over it.
inline constexpr std::size_t kMaxContentFileBytes = 1 << 20;

// The whole of the regular file at `path` (a symbolic link is followed), when it holds at most
// `maxBytes` bytes. Anything that is not a regular file (a FIFO, a device, a socket, a folder) is
// refused before it is opened, so that nothing blocks on a FIFO or reads an endless device; a file
// over the limit is refused by its size before a byte is read, and a read stops one byte past the
// limit whatever the file claims (a file that grows, or one of /proc that says it is empty). On
// failure returns nothing and, when `why` is given, sets it to what is wrong, worded to follow the
// path ("is a FIFO (named pipe), not a regular file").
std::optional<std::string> readAll(const std::string& path, std::size_t maxBytes = kMaxContentFileBytes,
                                   std::string* why = nullptr);

// Writes `bytes` to a temporary file of its own beside the file (NAME.tmp-PID-XXXXXX: the
// writer's process id and six random characters), flushes it to the disk, renames it over the
// file and flushes the folder, so that the new file is there after a crash or a power cut once
// this returns true. When `path` is a symbolic link (a chain of them) the file written is the one
// it points to, replaced atomically beside it, and the link stays. A path that names anything but
// a regular file or a new name (a FIFO, a device, a socket, a folder) is refused: nothing is
// opened or replaced. A kill at any moment leaves the old file or the new one, never a mix; at
// worst a temporary stays, which recoverInterruptedWrites() clears at the next start. On failure
// logs what went wrong, leaves any old file untouched and returns false.
bool writeAtomically(const std::string& path, const std::string& bytes);

// Whether writeAtomically(path, ...) can be expected to succeed, checked without opening, creating
// or replacing anything: the path (after its links) is a regular file or a new name in an existing
// folder, and may be written. Otherwise false, with `why` worded as for readAll().
bool canWrite(const std::string& path, std::string& why);

// Whether `path` is a regular file (after its links).
bool exists(const std::string& path);
// Creates the folder and its parents; false (logged) on failure.
bool makeFolders(const std::string& path);
// Renames the file that `path` names (the link's target when it is a symbolic link, so that the
// link stays) to that name + `suffix`, replacing an older one. Returns the new name; nothing when
// there was no regular file to move or the rename failed (logged).
std::optional<std::string> setAside(const std::string& path, const std::string& suffix);

// At start-up, before anything is written to `path`: removes the temporaries that writes to `path`
// left when their writer was killed between creating and renaming them. The newest of them is
// taken over instead (renamed over the file) when it is at least as new as the file and
// `isComplete` accepts its bytes, so that progress written in full but not yet renamed is not
// lost; without `isComplete` nothing is taken over. A temporary whose writer is still running
// (another process on the same folder) is left alone. Each step is logged. Returns true when a
// temporary was taken over.
bool recoverInterruptedWrites(const std::string& path,
                              const std::function<bool(std::string_view bytes)>& isComplete = {});

// Told of the folder after every change the functions above make in it, once the change is in
// place: the hook of a platform whose folder must be copied out to outlast the program (the
// browser's IndexedDB). Empty by default; an empty function removes it.
void setFolderChangeListener(std::function<void(const std::string& folder)> listener);

// Notes the paths that readAll() reads and exists() looks for on this thread while it lives (each
// once, as the caller spelled it, a failed read too): which files a piece of work depends on, such
// as the content files a scene uses, for the live reload to watch. Logs nest; each notes what is
// read during its own life.
class ReadLog {
 public:
  ReadLog();
  ~ReadLog();
  ReadLog(const ReadLog&) = delete;
  ReadLog& operator=(const ReadLog&) = delete;

  const std::set<std::string>& paths() const { return paths_; }
  // Notes `path` in every log alive on this thread (readAll and exists do).
  static void note(const std::string& path);

 private:
  ReadLog* outer_;
  std::set<std::string> paths_;
};

// A size in the units a message shows: "512 bytes", "8 KiB", "16.0 MiB".
std::string sizeText(std::size_t bytes);

}  // namespace eng::files
