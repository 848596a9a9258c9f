// Loads the interface texts and every scene and prefab under a content folder and reports every
// error: broken files (unknown components or fields, wrong types, dangling references) and broken
// object-layout contracts of the classes in them. A level's field (the walls below "Limites") must
// show whole through its camera at every screen shape the game draws into, and a level scene
// ("Level...") needs its camera adaptation, its clouds and its parallax layer. No hint may cover a
// star, a switch, a hazard or the wisp's start at any of those shapes (hint_check.hpp). The scenes a
// GameControl leads to must be in the content. Layouts that run but are likely mistakes are warned
// about. A content file over the size the game reads is a problem too. Exit status 1 when anything
// is wrong; warnings alone do not fail.

#include "hint_check.hpp"
#include "scratch_folder.hpp"

#include "engine/content/scene_file.hpp"
#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/ambience/CompruebaDispositivo.hpp"
#include "game/ambience/CreadorNubes.hpp"
#include "game/ambience/ParalaxBackground.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/LocalizationGame.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json")
      names.push_back(fs::relative(e.path(), dir).replace_extension().generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

template <class T>
const T* findIn(const std::vector<std::shared_ptr<eng::Object>>& objects) {
  for (const auto& o : objects)
    if (const T* t = o->getBehaviour<T>()) return t;
  return nullptr;
}

// The field and the ambience of a level scene, and the scenes its GameControl leads to.
std::vector<std::string> checkLevel(const std::string& name, const eng::BuiltObjects& built,
                                    const std::vector<std::string>& scenes) {
  std::vector<std::string> problems;
  if (const auto* control = findIn<GameControl>(built.objects)) {
    const std::pair<const char*, const std::string*> targets[] = {
        {"SiguienteLevelName", &control->SiguienteLevelName}, {"primerLevel", &control->primerLevel}};
    for (const auto& [field, target] : targets)
      if (!target->empty() && !std::binary_search(scenes.begin(), scenes.end(), *target))
        problems.push_back("GameControl." + std::string(field) + " names \"" + *target +
                           "\", but the content has no scene of that name");
  }
  const auto* camera = findIn<CompruebaDispositivo>(built.objects);
  const eng::Object* field = nullptr;
  for (const eng::Object* root : built.roots)
    if (root->name() == "Limites") field = root;
  if (camera && field) problems = camera->CampoFueraDeVista(*field);
  if (name.starts_with("Level")) {
    if (!camera) problems.push_back("a level needs CompruebaDispositivo on its camera");
    if (!field) problems.push_back("a level needs its field's walls below an object named \"Limites\"");
    if (!findIn<CreadorNubes>(built.objects)) problems.push_back("a level needs clouds (a CreadorNubes)");
    if (!findIn<ParalaxBackground>(built.objects))
      problems.push_back("a level needs a parallax layer (a ParalaxBackground)");
  }
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
    return 2;
  }
  const std::string content = argv[1];
  const tools::ScratchFolder scratch("starwisp-scene-check");
  if (scratch.failed("scene_check")) return 2;
  const std::string& data = scratch.path();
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

  eng::HeadlessBackend backend;
  const std::vector<std::string> scenes = namesIn(fs::path(content) / "scenes");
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
      eng::ContractReport report = kind == "scenes"
                                       ? eng::ContractReport({built.roots.begin(), built.roots.end()})
                                       : eng::ContractReport();
      for (eng::Object* root : built.roots) report.checkTree(*root);
      std::vector<std::string> found = report.problems();
      if (kind == "scenes") {
        for (auto& p : checkLevel(name, built, scenes)) found.push_back(std::move(p));
        for (auto& p : tools::hintProblems(content, data, name)) found.push_back(std::move(p));
      }
      for (const auto& p : found) {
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
