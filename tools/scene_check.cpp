// Loads every scene and prefab under a content folder and reports every error: broken files
// (unknown components or fields, wrong types, dangling references) and broken object-layout
// contracts of the classes in them, and warnings for layouts that run but are likely mistakes. Exit
// status 1 when anything is wrong; warnings alone do not fail.

#include "engine/content/scene_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void checkContracts(const eng::Object& o, eng::ContractReport& report) {
  for (const auto& c : o.components())
    if (c->type().contract) c->type().contract(*c, report);
  for (const eng::Object* child : o.children()) checkContracts(*child, report);
}

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json")
      names.push_back(fs::relative(e.path(), dir).replace_extension().generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
    return 2;
  }
  const std::string content = argv[1];
  const std::string data = (fs::temp_directory_path() / "starwisp-scene-check").string();
  int problems = 0, warnings = 0, checked = 0;

  eng::HeadlessBackend backend;
  for (const std::string& kind : {std::string("scenes"), std::string("prefabs")}) {
    for (const std::string& name : namesIn(fs::path(content) / kind)) {
      // A fresh world per file, so that one file's objects never hide another's errors.
      eng::World world(backend, {.contentDir = content, .dataDir = data});
      eng::SceneFile file(world);
      std::string error;
      const auto built = kind == "scenes" ? file.buildScene(name, error) : file.buildPrefab(name, error);
      ++checked;
      if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        ++problems;
        continue;
      }
      eng::ContractReport report;
      if (kind == "scenes") report.sceneRoots.assign(built.roots.begin(), built.roots.end());
      for (eng::Object* root : built.roots) checkContracts(*root, report);
      for (const auto& p : report.problems()) {
        std::fprintf(stderr, "%s/%s/%s.json: %s\n", content.c_str(), kind.c_str(), name.c_str(), p.c_str());
        ++problems;
      }
      for (const auto& w : report.warnings()) {
        std::fprintf(stderr, "%s/%s/%s.json: warning: %s\n", content.c_str(), kind.c_str(), name.c_str(),
                     w.c_str());
        ++warnings;
      }
    }
  }
  std::printf("scene check: %d files, %d problems, %d warnings\n", checked, problems, warnings);
  return problems == 0 ? 0 : 1;
}
