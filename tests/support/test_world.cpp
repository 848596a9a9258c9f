/*
 * Gives tests a headless World whose unexpected error lines fail them. TestWorld's log capture and
 * data folder are built before the World and outlive it, covering its start-up and shutdown.
 * Pointer helpers only set backend state; drag() also runs frames.
 */
#include "support/test_world.hpp"

#include <atomic>
#include <unistd.h>

namespace testsupport {

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The pid keeps parallel test processes apart, the counter folders within one process.
  path_ = (std::filesystem::path(testing::TempDir()) /
           ("starwisp-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // A failed removal must not throw from a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

LogCapture::LogCapture() {
  previous_ = eng::Log::setSink([this](eng::LogLevel level, std::string_view line) {
    lines_.emplace_back(line);
    if (level != eng::LogLevel::Error) return;
    errors_.emplace_back(line);
    // Matched as the line arrives, so expectError() has to come before the error.
    for (const auto& e : expected_)
      if (line.find(e) != std::string_view::npos) return;
    ADD_FAILURE() << "unexpected error logged: " << line;
  });
}

LogCapture::~LogCapture() { eng::Log::setSink(std::move(previous_)); }

bool LogCapture::saw(const std::string& fragment) const {
  for (const auto& l : lines_)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

std::string projectContent() { return PROJECT_CONTENT_DIR; }
std::string testContent() { return std::string(PROJECT_CONTENT_DIR) + "/test"; }

TestWorld::TestWorld(std::string contentDir, std::string dataDir) {
  world = std::make_unique<eng::World>(
      backend, eng::WorldConfig{.contentDir = std::move(contentDir),
                                .dataDir = dataDir.empty() ? data.path() : std::move(dataDir)});
}

eng::Vec2 TestWorld::pointerAt() const { return backend.pointerPosition(); }

void TestWorld::drag(eng::Vec2 from, eng::Vec2 to, int frameCount) {
  press(from);
  world->frame();
  for (int i = 1; i <= frameCount; ++i) {
    // Four frames give 0.25, 0.5, 0.75 and 1, ending at `to` with the pointer still down.
    const float t = static_cast<float>(i) / static_cast<float>(frameCount);
    move(from + (to - from) * t);
    world->frame();
  }
}

}  // namespace testsupport
