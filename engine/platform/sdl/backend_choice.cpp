/*
 * Picks the window or the headless backend once, in open, and routes later calls to it. A null
 * window_ means headless, so open must come before the other calls. Screenshots come from the
 * window's captured frames or from the offscreen frame that keepNextFrame attaches.
 */
#include "engine/platform/sdl/backend_choice.hpp"

#include "engine/platform/sdl/sdl_backend.hpp"
#include "engine/platform/sdl/sdl_offscreen_frame.hpp"
#include "engine/render/png_writer.hpp"

namespace eng {

BackendChoice::BackendChoice() = default;
// Defined here because the header only forward-declares the types its unique_ptrs delete.
BackendChoice::~BackendChoice() = default;

bool BackendChoice::open(const LaunchOptions& options, const std::string& windowTitle, std::string& error) {
  if (options.headless) {
    if (!options.language.empty()) headless_.setLanguage(options.language);
    if (!options.screenshot.empty()) offscreen_ = std::make_unique<SdlOffscreenFrame>();
    return true;
  }
  window_ = SdlBackend::open({.title = windowTitle}, error);
  if (!window_) {
    error += "; run with --headless to play without a window";
    return false;
  }
  if (!options.language.empty()) window_->setLanguage(options.language);
  window_->setCaptureFrames(!options.screenshot.empty());
  return true;
}

Backend& BackendChoice::backend() {
  if (window_) return *window_;
  return headless_;
}

void BackendChoice::keepNextFrame() {
  if (offscreen_) headless_.setOffscreen(offscreen_.get());
}

bool BackendChoice::writeScreenshot(const std::string& path, std::string& error) const {
  // Stands in when neither source exists, as in a headless run without a screenshot option.
  static const RgbaImage none;
  const RgbaImage& frame = window_ ? window_->lastFrame() : offscreen_ ? offscreen_->lastFrame() : none;
  return PngWriter::write(path, frame, error);
}

}  // namespace eng
