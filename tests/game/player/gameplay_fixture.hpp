#pragma once
// A headless world over the game's content and a fresh data folder, with a hand on the pointer
// (press, drag, release frame by frame) and helpers to reach the player's parts.

#include "support/scratch.hpp"

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/player/PlayerController.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace playtest {

inline std::string freshDir() { return testsupport::testFolder("data"); }

class GameplayTest : public testing::Test {
 protected:
  void SetUp() override { dataDir = freshDir(); }

  eng::World& world() {
    if (!world_)
      world_ = std::make_unique<eng::World>(backend, eng::WorldConfig{PROJECT_CONTENT_DIR, dataDir});
    return *world_;
  }

  // A player and its touch reader in an otherwise empty world, free to move (nothing freezes it).
  PlayerController& spawnPlayer(eng::Vec2 at = {0, 0}) {
    world().instantiate(eng::Template{.prefab = "TouchController", .object = {}}, {0, 0});
    eng::Object* o = world().instantiate(eng::Template{.prefab = "Player", .object = {}}, {at.x, at.y});
    EXPECT_NE(o, nullptr);
    eng::runFrame(backend, world());
    return *o->getBehaviour<PlayerController>();
  }
  // Loads a level scene and runs it until its opening has released the player.
  PlayerController& openLevel(const std::string& scene) {
    EXPECT_TRUE(world().loadSceneNow(scene));
    PlayerController* p = nullptr;
    for (int i = 0; i < 600; ++i) {
      eng::runFrame(backend, world());
      p = world().findByType<PlayerController>();
      if (p && p->started() && !p->DevuelvePausado()) break;
    }
    EXPECT_TRUE(p && !p->DevuelvePausado()) << scene << " never released its player";
    return *p;
  }

  PlayerController* player() const { return world_->findByType<PlayerController>(); }
  eng::Body& body() const { return *player()->object().getBehaviour<eng::Body>(); }
  float speed() const { return body().velocity().length(); }

  void frame() { eng::runFrame(backend, world()); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::runFrame(backend, world());
  }
  // Runs frames until `seconds` of real time have passed, or until `stop` holds.
  void realSeconds(double seconds, const std::function<bool()>& stop = {}) {
    const double end = world().time().realTime() + seconds - 1e-9;
    while (world().time().realTime() < end && !(stop && stop())) eng::runFrame(backend, world());
  }

  // The hand: each call is one frame.
  void press(eng::Vec2 at) {
    at_ = at;
    backend.setPointer(true, at_);
    frame();
  }
  void moveBy(eng::Vec2 d) {
    at_ += d;
    backend.setPointer(true, at_);
    frame();
  }
  void holdStill(int n) {
    for (int i = 0; i < n; ++i) moveBy({0, 0});
  }
  void release() {
    backend.setPointer(false, at_);
    frame();
  }

  eng::HeadlessBackend backend;
  std::string dataDir;

 private:
  std::unique_ptr<eng::World> world_;
  eng::Vec2 at_;
};

}  // namespace playtest
