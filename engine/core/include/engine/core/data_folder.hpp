#pragma once
// Where the game keeps what it writes (preferences, the save file, the log) and where it reads its
// content from.

#include <string>

namespace eng {

inline constexpr const char* kDataDirVariable = "STARWISP_DATA_DIR";
inline constexpr const char* kContentDirVariable = "STARWISP_CONTENT_DIR";

// `override` when given, else $STARWISP_DATA_DIR, else the game's folder in the per-user data folder
// ($XDG_DATA_HOME/NAME or ~/.local/share/NAME, NAME being `folderName`, "game" when empty). The
// folder is created if missing.
std::string resolveDataFolder(const std::string& override, const std::string& folderName);
// $STARWISP_CONTENT_DIR, else the content folder of the source tree the game was built from.
std::string defaultContentFolder();

}  // namespace eng
