#include "scene_watch.hpp"

#include "engine/anim/anim_system.hpp"
#include "engine/content/scene_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"

#include <algorithm>
#include <utility>

namespace {

// In front of every canvas of the game.
constexpr int kPanelSortOrder = 30000;
// What the panel shows of the checker's messages (the console has them all).
constexpr std::size_t kShownMessages = 3;
constexpr std::size_t kShownMessageChars = 400;

std::string joined(const std::vector<std::string>& items, const char* between) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : between) + s;
  return out;
}

// "12 files (the scene, 9 prefabs, 2 animations)"
std::string filesText(const std::vector<std::string>& files, const std::string& content) {
  int prefabs = 0, anims = 0;
  for (const std::string& f : files) {
    prefabs += f.starts_with(content + "/prefabs/");
    anims += f.starts_with(content + "/anims/");
  }
  return std::to_string(files.size()) + " files (the scene, " + std::to_string(prefabs) + " prefabs, " +
         std::to_string(anims) + " animation files)";
}

}  // namespace

std::unique_ptr<SceneWatch> SceneWatch::start(eng::World& world, std::string& error,
                                              Clock::duration interval) {
  auto watch = std::make_unique<SceneWatch>(world, interval);
  if (watch->scratch_.path().empty()) {
    error = "--watch: cannot make a temporary folder for the scene checks";
    return nullptr;
  }
  return watch;
}

SceneWatch::SceneWatch(eng::World& world, Clock::duration interval)
    : world_(world), checks_(world.contentDir(), scratch_.path()), watcher_(interval) {}

void SceneWatch::frame(Clock::time_point now) {
  if (world_.sceneName() != scene_) return follow(now);
  const std::vector<std::string> changed = watcher_.poll(now);
  if (changed.empty()) return;
  eng::logInfo("watch: ", joined(changed, ", "), " changed; checking ", scene_);
  reload(now);
}

// A new scene (the first, or one the game moved to): its files are watched from now on.
void SceneWatch::follow(Clock::time_point now) {
  scene_ = world_.sceneName();
  clearError();
  const tools::SceneCheck check = checks_.checkSceneAndUses(scene_);
  say(check);
  watcher_.watch(check.files, now);
  eng::logInfo("watch: ", scene_, " reloads when one of its ", filesText(check.files, checks_.contentDir()),
               " changes");
}

void SceneWatch::reload(Clock::time_point now) {
  const tools::SceneCheck check = checks_.checkSceneAndUses(scene_);
  say(check);
  if (!check.ok()) {
    // A file the broken version names for the first time (a new prefab, say) is watched too, so
    // that fixing it is seen.
    std::vector<std::string> files = watcher_.paths();
    files.insert(files.end(), check.files.begin(), check.files.end());
    watcher_.watch(std::move(files), now);
    const std::vector<std::string> errors = check.errors();
    eng::logInfo("watch: ", scene_, " not reloaded (", errors.size(),
                 errors.size() == 1 ? " problem" : " problems", "); the previous version plays on");
    // The content folder's path, written once in every message, would fill the panel.
    std::vector<std::string> shown;
    for (std::string e : errors) {
      if (shown.size() == kShownMessages) break;
      const std::string folder = checks_.contentDir() + "/";
      for (auto at = e.find(folder); at != std::string::npos; at = e.find(folder, at))
        e.erase(at, folder.size());
      shown.push_back(e.size() > kShownMessageChars ? e.substr(0, kShownMessageChars) + "..." : e);
    }
    if (errors.size() > kShownMessages)
      shown.push_back("and " + std::to_string(errors.size() - kShownMessages) + " more (see the console)");
    showError(headline() + joined(shown, "\n"));
    return;
  }
  watcher_.watch(check.files, now);
  // The world keeps prefabs and animation controllers parsed: they are read again for the new load.
  eng::SceneFile::forgetParsedPrefabs(world_);
  world_.system<eng::AnimSystem>().forgetControllers();
  if (!world_.loadSceneNow(scene_)) {
    // Changed again since the check (the world has said why): the next change is tried again.
    showError(headline() + "See the console.");
    return;
  }
  clearError();
  ++reloads_;
  const std::size_t warnings = check.warnings().size();
  eng::logInfo(
      "watch: ", scene_, " reloaded",
      warnings ? " (" + std::to_string(warnings) + (warnings == 1 ? " warning)" : " warnings)") : "");
}

std::string SceneWatch::headline() const {
  return "<color=#FFD23F>" + scene_ + " did not reload; the previous version plays on.</color>\n";
}

void SceneWatch::say(const tools::SceneCheck& check) {
  for (const std::string& e : check.errors()) eng::logError(e);
  for (const std::string& w : check.warnings()) eng::logWarning(w);
}

// A dark red panel across the top of the screen, kept across scene loads, that takes no touches.
void SceneWatch::showError(const std::string& text) {
  shownError_ = text;
  if (!panel_) {
    eng::Object& root = world_.createObject("WatchError");
    root.keepAcrossLoads();
    root.addComponent<eng::Canvas>().sortOrder = kPanelSortOrder;
    eng::Object& panel = world_.createObject("Panel", &root);
    auto& area = panel.addComponent<eng::Rect>();
    area.anchorMin = {0, 1};
    area.anchorMax = {1, 1};
    area.pivot = {0.5f, 1};
    area.anchoredPosition = {0, -24};
    area.size = {-48, 640};
    auto& back = panel.addComponent<eng::Image>();
    back.color = eng::Color::rgba8(90, 12, 20, 245);
    back.raycastTarget = false;
    eng::Object& message = world_.createObject("Message", &panel);
    auto& inside = message.addComponent<eng::Rect>();
    inside.anchorMin = {0, 0};
    inside.anchorMax = {1, 1};
    inside.size = {-56, -48};
    auto& label = message.addComponent<eng::Text>();
    label.fontSize = 34;
    label.color = eng::Color::rgba8(255, 236, 236);
    label.hAlign = static_cast<int>(eng::HAlign::Left);
    label.vAlign = static_cast<int>(eng::VAlign::Top);
    label.wrap = true;
    panel_ = &root;
  }
  if (eng::Object* message = panel_->find("Panel/Message"))
    if (auto* label = message->getBehaviour<eng::Text>()) label->text = text;
}

void SceneWatch::clearError() {
  shownError_.clear();
  if (eng::Object* panel = panel_.get()) {
    panel->setActive(false);
    world_.destroy(*panel);
  }
  panel_ = {};
}
