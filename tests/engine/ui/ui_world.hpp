#pragma once
// A test world for the UI: the shared headless world (fresh data folder, log capture that fails on
// unexpected errors) at a chosen window size, with one frame per pointer step.

#include "support/test_world.hpp"

#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include <string>

namespace uitest {

struct UiWorld {
  explicit UiWorld(int width = 1080, int height = 1920) { t.backend.setScreenSize(width, height); }

  void load(const std::string& scene) { ASSERT_TRUE(world.loadSceneNow(scene)) << scene; }
  eng::UiSystem& ui() { return world.system<eng::UiSystem>(); }
  eng::Object& object(const std::string& name) {
    eng::Object* o = world.findByName(name);
    EXPECT_NE(o, nullptr) << "no active object " << name;
    return *o;
  }

  // One frame with the pointer down (or up) at a position.
  void step(bool down, eng::Vec2 at) {
    t.backend.setPointer(down, at);
    t.frame();
  }
  void press(eng::Vec2 at) { step(true, at); }
  void dragTo(eng::Vec2 at) { step(true, at); }
  void release(eng::Vec2 at) { step(false, at); }

  testsupport::TestWorld t;
  eng::HeadlessBackend& backend = t.backend;
  eng::World& world = *t.world;
  testsupport::LogCapture& log = t.log;
};

}  // namespace uitest
