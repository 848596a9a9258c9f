#pragma once
// File helpers shared by everything that stores data: atomic replacement and whole-file reads.

#include <optional>
#include <string>

namespace eng::files {

// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`.
// On failure logs what went wrong, leaves any old file untouched and returns false.
bool writeAtomically(const std::string& path, const std::string& bytes);
// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readAll(const std::string& path);
bool exists(const std::string& path);
// Creates the folder and its parents; false (logged) on failure.
bool makeFolders(const std::string& path);
// Renames `path` to `path + suffix`, replacing an older one; false when there was nothing to move.
bool setAside(const std::string& path, const std::string& suffix);

}  // namespace eng::files
