/*
 * Builds scenes and prefabs from the content folder and turns what is wrong with them into lists
 * of messages. Public calls for one file end in check(), which loads the file in a world of its
 * own, stops there if it does not load, and otherwise gathers contract, level and hint findings.
 * checkSceneAndUses() starts from the paths that check() saw being read and follows the prefabs
 * among them until no new path turns up. SceneCheck then merges the results of all these files,
 * dropping messages that say the same thing twice.
 */
#include "scene_checks.hpp"

#include "hint_check.hpp"

#include "engine/content/scene_file.hpp"
#include "engine/core/files.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/ambience/CompruebaDispositivo.hpp"
#include "game/ambience/CreadorNubes.hpp"
#include "game/ambience/ParalaxBackground.hpp"
#include "game/flow/GameControl.hpp"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <utility>

namespace fs = std::filesystem;

namespace tools {
namespace {

// Returns the first match in list order. The pointer refers into an object held by the list, so it
// must not outlive that list.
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
    // An empty target is passed over. The binary search relies on `scenes` being sorted, which
    // names() guarantees.
    for (const auto& [field, target] : targets)
      if (!target->empty() && !std::binary_search(scenes.begin(), scenes.end(), *target))
        problems.push_back("GameControl." + std::string(field) + " names \"" + *target +
                           "\", but the content has no scene of that name");
  }
  const auto* camera = findIn<CompruebaDispositivo>(built.objects);
  const eng::Object* field = nullptr;
  // Only root objects are compared, so a "Limites" nested below another object does not count as
  // the field.
  for (const eng::Object* root : built.roots)
    if (root->name() == "Limites") field = root;
  if (camera && field) problems = camera->CampoFueraDeVista(*field);
  // The name is the path below the scenes folder and case matters: "Level3" gets these rules,
  // "extra/Level3" does not.
  if (name.starts_with("Level")) {
    if (!camera) problems.push_back("a level needs CompruebaDispositivo on its camera");
    if (!field) problems.push_back("a level needs its field's walls below an object named \"Limites\"");
    if (!findIn<CreadorNubes>(built.objects)) problems.push_back("a level needs clouds (a CreadorNubes)");
    if (!findIn<ParalaxBackground>(built.objects))
      problems.push_back("a level needs a parallax layer (a ParalaxBackground)");
  }
  return problems;
}

// The prefab a path of the content folder names, or "" when it names none.
std::string prefabNamed(const std::string& path, const std::string& content) {
  const std::string folder = content + "/prefabs/";
  if (!path.starts_with(folder) || !path.ends_with(".json")) return {};
  // The 5 is the length of ".json". With content "c", "c/prefabs/a/b.json" has 18 characters, the
  // folder part 10, so 3 are kept: "a/b".
  return path.substr(folder.size(), path.size() - folder.size() - 5);
}

}  // namespace

// Warnings do not count here, and a scene without prefabs depends on its own result alone.
bool SceneCheck::ok() const {
  return scene.ok() && std::all_of(prefabs.begin(), prefabs.end(), [](const FileCheck& p) { return p.ok(); });
}

namespace {
// A prefab that does not load stops the scene that holds it with its message inside the scene's:
// said once, inside the scene's.
std::vector<std::string> eachOnce(
    const SceneCheck& c, const std::function<void(const FileCheck&, std::vector<std::string>&)>& take) {
  std::vector<std::string> out;
  take(c.scene, out);
  for (const FileCheck& p : c.prefabs) take(p, out);
  std::set<std::string> seen;
  // Erases later repeats only, so the first mention keeps its place: scene first, then prefabs in
  // the order they were checked.
  std::erase_if(out, [&seen](const std::string& m) { return !seen.insert(m).second; });
  // The search below needs a copy, because erase_if moves strings around inside `out` while the
  // test is still running.
  const std::vector<std::string> all = out;
  std::erase_if(out, [&all](const std::string& m) {
    return std::any_of(all.begin(), all.end(), [&m](const std::string& o) {
      // The strict size test keeps a message from matching itself. Given "P: bad" and "S: P: bad",
      // the first is found inside the second and goes, and the second stays.
      return o.size() > m.size() && o.find(m) != std::string::npos;
    });
  });
  return out;
}
}  // namespace

std::vector<std::string> SceneCheck::errors() const {
  return eachOnce(*this, [](const FileCheck& f, std::vector<std::string>& out) {
    if (!f.error.empty()) out.push_back(f.error);
    out.insert(out.end(), f.problems.begin(), f.problems.end());
  });
}

std::vector<std::string> SceneCheck::warnings() const {
  return eachOnce(*this, [](const FileCheck& f, std::vector<std::string>& out) {
    out.insert(out.end(), f.warnings.begin(), f.warnings.end());
  });
}

SceneChecks::SceneChecks(std::string contentDir, std::string dataDir)
    : content_(std::move(contentDir)), data_(std::move(dataDir)) {}

// Names keep their subfolders, with forward slashes: KIND/a/b.json becomes "a/b". A folder that
// cannot be opened gives an empty list.
std::vector<std::string> SceneChecks::names(const std::string& kind) const {
  std::vector<std::string> out;
  const fs::path dir = fs::path(content_) / kind;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(fs::relative(e.path(), dir).replace_extension().generic_string());
  // Directory order is unspecified; checkLevel() searches this list by halves and needs it sorted.
  std::sort(out.begin(), out.end());
  return out;
}

FileCheck SceneChecks::checkScene(const std::string& name) const { return check("scenes", name, nullptr); }

FileCheck SceneChecks::checkPrefab(const std::string& name) const { return check("prefabs", name, nullptr); }

FileCheck SceneChecks::check(const std::string& kind, const std::string& name,
                             std::vector<std::string>* used) const {
  FileCheck out;
  out.file = content_ + "/" + kind + "/" + name + ".json";
  // Declared ahead of the build so that it is in place while files are read. The backend, world
  // and file follow in order of dependence, since locals are destroyed in reverse.
  eng::files::ReadLog reads;
  eng::HeadlessBackend backend;
  eng::World world(backend, {.contentDir = content_, .dataDir = data_});
  eng::SceneFile file(world);
  const auto built = kind == "scenes" ? file.buildScene(name, out.error) : file.buildPrefab(name, out.error);
  // Handed over before the early return, so a file that fails to load still reports the paths read
  // up to then.
  if (used) used->assign(reads.paths().begin(), reads.paths().end());
  if (!out.error.empty()) return out;
  eng::ContractReport report = kind == "scenes"
                                   ? eng::ContractReport({built.roots.begin(), built.roots.end()})
                                   : eng::ContractReport();
  for (eng::Object* root : built.roots) report.checkTree(*root);
  std::vector<std::string> found = report.problems();
  if (kind == "scenes") {
    for (auto& p : checkLevel(name, built, names("scenes"))) found.push_back(std::move(p));
    for (auto& p : hintProblems(content_, data_, name)) found.push_back(std::move(p));
  }
  // The file prefix also keeps the same finding in two different files apart when eachOnce()
  // removes repeats.
  for (const auto& p : found) out.problems.push_back(out.file + ": " + p);
  for (const auto& w : report.warnings()) out.warnings.push_back(out.file + ": " + w);
  return out;
}

// Goes through the uses in rounds: `next` holds the paths to look at now, `more` those their
// prefabs read.
SceneCheck SceneChecks::checkSceneAndUses(const std::string& name) const {
  SceneCheck out;
  std::vector<std::string> reads;
  out.scene = check("scenes", name, &reads);
  std::set<std::string> files, checked;
  // A prefab read (or only named, as a field's template) brings what it reads in turn.
  for (std::vector<std::string> next = std::move(reads); !next.empty();) {
    std::vector<std::string> more;
    for (const std::string& path : next) {
      // Each path is handled once, which ends the loop even if prefabs refer to each other in a
      // circle.
      if (!files.insert(path).second) continue;
      const std::string prefab = prefabNamed(path, content_);
      // A path that does not exist is not checked as a prefab, but it is already in `files` and
      // can still be listed.
      if (prefab.empty() || !checked.insert(prefab).second || !eng::files::exists(path)) continue;
      std::vector<std::string> its;
      out.prefabs.push_back(check("prefabs", prefab, &its));
      more.insert(more.end(), its.begin(), its.end());
    }
    next = std::move(more);
  }
  for (const char* kind : {"/scenes/", "/prefabs/", "/anims/"})
    for (const std::string& path : files)
      if (path.starts_with(content_ + kind)) out.files.push_back(path);
  // The loop above groups paths by kind, scenes first, so the whole list needs sorting again.
  std::sort(out.files.begin(), out.files.end());
  return out;
}

}  // namespace tools
