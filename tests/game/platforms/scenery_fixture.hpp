#pragma once
// A headless world over the test content (content/test/scenes holds one small scene per
// moving-scenery class, each with a bare player object), with helpers to reach objects by name and
// to run the clocks.

#include "support/test_world.hpp"

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"
#include "game/player/PlayerController.hpp"

#include <functional>
#include <string>

namespace scenerytest {

struct SceneryWorld : testsupport::TestWorld {
  static constexpr float kStep = eng::Time::kFixedStep;

  // Loads the scene and runs its first frame (every object has had its set-up by then).
  explicit SceneryWorld(const std::string& scene) {
    EXPECT_TRUE(world->loadSceneNow(scene)) << scene;
    frame();
  }

  eng::Object& object(const std::string& path) const {
    eng::Object* o = nullptr;
    const auto slash = path.find('/');
    o = world->findByName(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->find(path.substr(slash + 1));
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  template <class T>
  T& behaviour(const std::string& path) const {
    T* t = object(path).getBehaviour<T>();
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  PlayerController& player() const { return *world->findByType<PlayerController>(); }

  double now() const { return world->time().realTime(); }

  // Runs frames until `seconds` of real time have passed or `stop` holds; false if it never held.
  bool realSeconds(double seconds, const std::function<bool()>& stop = {}) {
    const double end = now() + seconds - 1e-9;
    while (now() < end) {
      if (stop && stop()) return true;
      frame();
    }
    return stop && stop();
  }
};

}  // namespace scenerytest
