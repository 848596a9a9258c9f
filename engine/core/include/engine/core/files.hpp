#pragma once
// File helpers shared by everything that stores data: atomic replacement, whole-file reads and the
// clean-up after a write that a crash interrupted.

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace eng::files {

// Writes `bytes` to a temporary file of its own beside `path` (`path` + ".tmp-" + six random
// characters), flushes it to the disk, renames it over `path` and flushes the folder, so that the
// new file is there after a crash or a power cut once this returns true. A kill at any moment
// leaves the old file or the new one, never a mix; at worst a temporary stays, which
// recoverInterruptedWrites() clears at the next start. On failure logs what went wrong, leaves any
// old file untouched and returns false.
bool writeAtomically(const std::string& path, const std::string& bytes);
// The whole file, or nothing when it cannot be opened. Reads at most `limit` bytes: a caller that
// wants to refuse big files passes its cap + 1 and checks the size it got.
std::optional<std::string> readAll(const std::string& path,
                                   std::size_t limit = std::numeric_limits<std::size_t>::max());
bool exists(const std::string& path);
// Creates the folder and its parents; false (logged) on failure.
bool makeFolders(const std::string& path);
// Renames `path` to `path + suffix`, replacing an older one; false when there was nothing to move.
bool setAside(const std::string& path, const std::string& suffix);

// At start-up, before anything is written to `path`: removes the temporaries that writes to `path`
// left when the program was killed between creating and renaming them. The newest of them is taken
// over instead (renamed over `path`) when it is at least as new as `path` and `isComplete` accepts
// its bytes, so that progress written in full but not yet renamed is not lost; without `isComplete`
// nothing is taken over. Each step is logged. Returns true when a temporary was taken over.
bool recoverInterruptedWrites(const std::string& path,
                              const std::function<bool(std::string_view bytes)>& isComplete = {});

// Told of the folder after every change the functions above make in it, once the change is in
// place: the hook of a platform whose folder must be copied out to outlast the program (the
// browser's IndexedDB). Empty by default; an empty function removes it.
void setFolderChangeListener(std::function<void(const std::string& folder)> listener);

}  // namespace eng::files
