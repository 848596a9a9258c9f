#pragma once
// The live reload of --watch, for a level designer: the running scene's file, the prefabs it holds
// or names and the animation files its Animators play are polled (FileWatcher) between frames;
// when one of them changes and has held still for a moment, the scene is checked with the scene
// checker's rules (its messages go to the console) and, when nothing is wrong, loaded again from
// its start in the same window. The objects kept across scene loads (the saved state with the
// world's attempts and carried time, the touch reader, the music) stay, as they do when the game
// changes scenes; the reload itself writes nothing to the save or the preferences. A file that does not load or
// breaks a rule leaves the previous version playing, with the checker's messages over the top of
// the screen, until a change fixes it. A scene change made by the game itself moves the watch to
// the new scene.

#include "scene_checks.hpp"
#include "scratch_folder.hpp"

#include "engine/core/file_watcher.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <memory>
#include <string>
#include <vector>

class SceneWatch {
 public:
  using Clock = eng::FileWatcher::Clock;

  // Null, with `error` set, when the checks' scratch folder cannot be made.
  static std::unique_ptr<SceneWatch> start(eng::World& world, std::string& error,
                                           Clock::duration interval = eng::FileWatcher::kDefaultInterval);

  // Between two frames, every frame: follows the running scene and reloads it when its files
  // changed. Costs a comparison of clocks, and a look at the files every interval.
  void frame(Clock::time_point now);

  const std::string& scene() const { return scene_; }
  const std::vector<std::string>& watched() const { return watcher_.paths(); }
  // The reloads done so far, and what the screen shows of the last refused one ("" when none; the
  // text's markup included).
  int reloads() const { return reloads_; }
  const std::string& shownError() const { return shownError_; }

  SceneWatch(eng::World& world, Clock::duration interval);

 private:
  void follow(Clock::time_point now);
  void reload(Clock::time_point now);
  // The checker's messages on the console.
  static void say(const tools::SceneCheck& check);
  std::string headline() const;
  void showError(const std::string& text);
  void clearError();

  eng::World& world_;
  tools::ScratchFolder scratch_{"starwisp-watch"};
  tools::SceneChecks checks_;
  eng::FileWatcher watcher_;
  std::string scene_;
  int reloads_ = 0;
  std::string shownError_;
  eng::ObjectRef panel_;
};
