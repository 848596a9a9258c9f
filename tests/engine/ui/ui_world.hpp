#pragma once
// A world over the headless backend for UI tests: loads a fixture scene from content/test and
// scripts the pointer one frame at a time.

#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/ui/ui_system.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace uitest {

inline std::string freshDataDir() {
  static std::atomic<int> counter{0};
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "ui";
  for (char& c : name)
    if (c == '/') c = '_';
  const auto dir =
      std::filesystem::path(testing::TempDir()) / ("ui_" + name + "_" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

struct UiWorld {
  explicit UiWorld(int width = 1080, int height = 1920)
      : backend(width, height),
        world(backend,
              {.contentDir = std::string(PROJECT_CONTENT_DIR) + "/test", .dataDir = freshDataDir()}) {}

  void load(const std::string& scene) { ASSERT_TRUE(world.loadSceneNow(scene)) << scene; }
  eng::UiSystem& ui() { return world.system<eng::UiSystem>(); }
  eng::Object& object(const std::string& name) {
    eng::Object* o = world.findByName(name);
    EXPECT_NE(o, nullptr) << "no active object " << name;
    return *o;
  }

  // One frame with the pointer down (or up) at a position.
  void step(bool down, eng::Vec2 at) {
    backend.setPointer(down, at);
    world.frame();
  }
  void press(eng::Vec2 at) { step(true, at); }
  void dragTo(eng::Vec2 at) { step(true, at); }
  void release(eng::Vec2 at) { step(false, at); }

  eng::HeadlessBackend backend;
  eng::World world;
};

}  // namespace uitest
