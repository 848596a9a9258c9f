#pragma once
// A headless world for tests: a fresh data folder, a scripted pointer, and a log capture that fails
// the test on any error line it did not expect.

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/frame_loop.hpp"
#include "engine/platform/headless/headless_backend.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A fresh, empty folder among the running test's scratch folders, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  // `text` with this folder's path written "DIR": a message's own length, whatever the length of
  // the folder's path.
  std::string withoutPath(std::string text) const;

 private:
  std::string path_;
};

// Captures log lines; errors fail the test unless expected with expectError().
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  // Marks errors holding `fragment` as expected.
  void expectError(std::string fragment) { expected_.push_back(std::move(fragment)); }
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& lines() const { return lines_; }
  bool saw(const std::string& fragment) const;

 private:
  eng::Log::Sink previous_;
  std::vector<std::string> expected_;
  std::vector<std::string> errors_;
  std::vector<std::string> lines_;
};

std::string projectContent();
std::string testContent();

struct TestWorld {
  explicit TestWorld(std::string contentDir = testContent(), std::string dataDir = {});
  // One frame through the backend, as a program runs it.
  void frame() { eng::runFrame(backend, *world); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Pointer helpers, in window pixels (origin bottom left).
  void press(eng::Vec2 at) { backend.setPointer(true, at); }
  void move(eng::Vec2 at) { backend.setPointer(true, at); }
  void release() { backend.setPointer(false, pointerAt()); }
  void drag(eng::Vec2 from, eng::Vec2 to, int frameCount);
  eng::Vec2 pointerAt() const;

  LogCapture log;
  TempFolder data;
  eng::HeadlessBackend backend;
  std::unique_ptr<eng::World> world;
};

}  // namespace testsupport
