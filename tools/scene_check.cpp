// Loads the interface texts and every scene and prefab under a content folder and reports every
// error: broken files (unknown components or fields, wrong types, dangling references) and broken
// object-layout contracts of the classes in them, with the rules of a level (scene_checks.hpp).
// Layouts that run but are likely mistakes are warned about. A content file over the size the game
// reads is a problem too. Exit status 1 when anything is wrong; warnings alone do not fail.

#include "scene_checks.hpp"
#include "scratch_folder.hpp"

#include "engine/core/files.hpp"
#include "game/flow/LocalizationGame.hpp"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
    return 2;
  }
  const std::string content = argv[1];
  const tools::ScratchFolder scratch("starwisp-scene-check");
  if (scratch.failed("scene_check")) return 2;
  int problems = 0, warnings = 0, checked = 0;

  // Every file the game reads as text has its size cap (the biggest shipped is a few dozen KiB):
  // one past it would stop the game where it is read, so it is named here, whoever reads it.
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(content, ec)) {
    const auto size = e.is_regular_file(ec) && e.path().extension() == ".json" ? e.file_size(ec) : 0;
    if (size > eng::files::kMaxContentFileBytes) {
      std::fprintf(stderr, "%s is %s, over the limit of %s of a content file\n", e.path().c_str(),
                   eng::files::sizeText(size).c_str(),
                   eng::files::sizeText(eng::files::kMaxContentFileBytes).c_str());
      ++problems;
    }
  }

  // The interface texts (their errors are logged to stderr); the engine's sample content has none.
  if (fs::exists(fs::path(content) / "texts.json")) {
    ++checked;
    if (!LocalizationGame::loadTable(content)) ++problems;
  }

  const tools::SceneChecks checks(content, scratch.path());
  for (const std::string& kind : {std::string("scenes"), std::string("prefabs")}) {
    for (const std::string& name : checks.names(kind)) {
      const tools::FileCheck file = kind == "scenes" ? checks.checkScene(name) : checks.checkPrefab(name);
      ++checked;
      if (!file.error.empty()) {
        std::fprintf(stderr, "%s\n", file.error.c_str());
        ++problems;
      }
      for (const auto& p : file.problems) {
        std::fprintf(stderr, "%s\n", p.c_str());
        ++problems;
      }
      for (const auto& w : file.warnings) {
        std::fprintf(stderr, "warning: %s\n", w.c_str());
        ++warnings;
      }
    }
  }
  std::printf("scene check: %d files, %d problems, %d warnings\n", checked, problems, warnings);
  return problems == 0 ? 0 : 1;
}
