/*
 * Builds the headless world that tests drive frame by frame, along with its data folder and log
 * sink. TestWorld declares the log capture first and the world last, so the capture is already
 * listening while the world is built and still listening while it is torn down.
 */
#include "support/test_world.hpp"

#include "support/scratch.hpp"

#include <atomic>

namespace testsupport {

TempFolder::TempFolder() {
  // The count runs on across the whole process, so two folders alive in one test get different
  // tags and neither empties the other.
  static std::atomic<int> counter{0};
  path_ = testFolder("folder-" + std::to_string(counter++));
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempFolder::withoutPath(std::string text) const {
  for (auto at = text.find(path_); at != std::string::npos; at = text.find(path_, at + 3))
    text.replace(at, path_.size(), "DIR");
  return text;
}

LogCapture::LogCapture() {
  previous_ = eng::Log::setSink([this](eng::LogLevel level, std::string_view line) {
    lines_.emplace_back(line);
    // Expected errors are recorded as well, but expectError() must come before the error, since
    // the match happens as the line is logged.
    if (level != eng::LogLevel::Error) return;
    errors_.emplace_back(line);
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

// Runs frameCount + 1 frames and leaves the pointer down. From x 100 to 500 in 4 frames, it
// presses at 100, then moves to 200, 300, 400 and 500.
void TestWorld::drag(eng::Vec2 from, eng::Vec2 to, int frameCount) {
  press(from);
  frame();
  for (int i = 1; i <= frameCount; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frameCount);
    move(from + (to - from) * t);
    frame();
  }
}

}  // namespace testsupport
