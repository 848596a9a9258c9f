#pragma once
// The game's own scenes, headless, over a fresh data folder: load a scene, tap its buttons by
// object name as a finger would (down on the button's centre for a frame, then up), run real
// seconds, and watch which scenes were loaded.

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/ui/rect.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace screentest {

class ScreenTest : public flowtest::FlowTest {
 protected:
  ScreenTest() : FlowTest(PROJECT_CONTENT_DIR) {}
  // The text table is global: every test starts and ends in English, with no --lang override.
  void TearDown() override {
    LocalizationGame::forzarIdioma(-1);
    LocalizationGame::setEnglish();
  }

  void load(const std::string& scene) {
    ASSERT_TRUE(world().loadSceneNow(scene));
    scenes = {scene};
  }
  // One frame, noting a scene change.
  void frame() {
    eng::runFrame(backend, world());
    if (world().sceneName() != scenes.back()) scenes.push_back(world().sceneName());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  void seconds(double s, const std::function<bool()>& stop = {}) {
    const double end = world().time().realTime() + s - 1e-9;
    while (world().time().realTime() < end && !(stop && stop())) frame();
  }
  // Runs until `done` holds, for at most `limit` real seconds; false when it never did.
  bool until(const std::function<bool()>& done, double limit = 10) {
    seconds(limit, done);
    return done();
  }
  bool sceneIs(const std::string& name) const { return world_().sceneName() == name; }

  eng::Object& named(const std::string& name) {
    eng::Object* o = world().findByName(name);
    EXPECT_NE(o, nullptr) << "no active \"" << name << "\" in " << world().sceneName();
    return o ? *o : world().createObject("missing " + name);
  }
  eng::Vec2 centreOf(const std::string& name) {
    const auto* rect = named(name).getBehaviour<eng::Rect>();
    return rect ? rect->screenRect().center() : eng::Vec2{};
  }
  void press(eng::Vec2 at) {
    backend.setPointer(true, at);
    frame();
  }
  void release(eng::Vec2 at) {
    backend.setPointer(false, at);
    frame();
  }
  // Down on the button's centre, up at the same place.
  void tap(const std::string& name) {
    const eng::Vec2 at = centreOf(name);
    press(at);
    release(at);
  }

  std::vector<std::string> scenes;

 private:
  const eng::World& world_() const { return const_cast<ScreenTest*>(this)->world(); }
};

}  // namespace screentest
