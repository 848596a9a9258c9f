#pragma once
// The backend the game runs on, chosen from the command line: the SDL window, or the headless
// backend for --headless (drawing an offscreen frame only when --screenshot asks for one, and then
// only the frame it keeps).

#include "engine/platform/backend.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "engine/platform/launch_options.hpp"

#include <memory>
#include <string>

namespace eng {

class SdlBackend;
class SdlOffscreenFrame;

class BackendChoice {
 public:
  BackendChoice();
  ~BackendChoice();
  BackendChoice(const BackendChoice&) = delete;
  BackendChoice& operator=(const BackendChoice&) = delete;

  // False, with `error` saying why, when the window cannot be opened. `windowTitle`: the program's.
  bool open(const LaunchOptions& options, const std::string& windowTitle, std::string& error);
  Backend& backend();
  // Headless: the next frame is the one --screenshot keeps, the first one drawn (a window draws,
  // and keeps, every frame).
  void keepNextFrame();
  // Writes the last drawn frame as PNG.
  bool writeScreenshot(const std::string& path, std::string& error) const;

 private:
  HeadlessBackend headless_;
  std::unique_ptr<SdlBackend> window_;
  std::unique_ptr<SdlOffscreenFrame> offscreen_;
};

}  // namespace eng
