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
