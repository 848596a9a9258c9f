#include "engine/core/data_folder.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"

#include <cstdlib>

namespace eng {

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

}  // namespace eng
