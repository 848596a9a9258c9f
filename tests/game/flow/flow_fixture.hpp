#pragma once
// A headless world over a fresh data folder, with helpers to build flow objects by hand and to run
// frames by count or by real seconds, and a capture of the log.

#include "support/scratch.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/flow/GameIdentity.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace flowtest {

inline std::string freshDir(const std::string& tag) { return testsupport::testFolder(tag); }

// The game's identity, as app/main.cpp gives it.
inline constexpr const char* kApplicationId = identity::kApplicationId;

// The fixture scenes beside this file.
inline const std::string kFixtureContent =
    (std::filesystem::path(TESTS_SOURCE_DIR) / "game/flow/content").string();

class LogCapture {
 public:
  LogCapture() {
    previous_ = eng::Log::setSink([this](eng::LogLevel level, std::string_view line) {
      lines.emplace_back(line);
      if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~LogCapture() { eng::Log::setSink(std::move(previous_)); }
  bool said(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines, errors;

 private:
  eng::Log::Sink previous_;
};

class FlowTest : public testing::Test {
 protected:
  explicit FlowTest(std::string contentDir = kFixtureContent) : contentDir_(std::move(contentDir)) {}

  void SetUp() override { dataDir = freshDir("data"); }

  eng::World& world() {
    if (!world_)
      world_ = std::make_unique<eng::World>(
          backend,
          eng::WorldConfig{.contentDir = contentDir_, .dataDir = dataDir, .applicationId = kApplicationId});
    return *world_;
  }
  void resetWorld() { world_.reset(); }

  // Objects made here join the world together at commit(), so that onCreate of their components
  // sees the values the test filled in, as with a scene file.
  eng::Object& make(const std::string& name, eng::Object* parent = nullptr, bool active = true) {
    auto o = world().makeDetached(name);
    if (parent) o->setParent(parent, false);
    o->setActive(active);
    pending_.push_back(o);
    return *o;
  }
  void commit() {
    // The tops of the new trees: objects whose parent is not new (at the root or under an object
    // already in the world).
    std::vector<eng::Object*> roots;
    for (auto& o : pending_) {
      bool parentIsNew = false;
      for (auto& p : pending_) parentIsNew = parentIsNew || o->parent() == p.get();
      if (!parentIsNew) roots.push_back(o.get());
    }
    auto built = std::move(pending_);
    pending_.clear();
    world().adopt(built, roots);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) eng::runFrame(backend, world());
  }
  // Runs frames until `seconds` of real time have passed.
  void realSeconds(double seconds) {
    const double end = world().time().realTime() + seconds - 1e-9;
    while (world().time().realTime() < end) eng::runFrame(backend, world());
  }

  eng::HeadlessBackend backend;
  std::string dataDir;
  LogCapture log;

 private:
  std::vector<std::shared_ptr<eng::Object>> pending_;
  std::string contentDir_;
  std::unique_ptr<eng::World> world_;
};

}  // namespace flowtest
