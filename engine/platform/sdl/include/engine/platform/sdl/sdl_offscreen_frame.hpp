#pragma once
// Frames of a headless run drawn by SDL's software renderer into a surface in memory: no window
// and no display needed. The same SdlFrameRenderer as the window's, so shapes and texts look the
// same (up to rounding between renderers).

#include "engine/platform/headless/offscreen_frame.hpp"
#include "engine/platform/sdl/sdl_frame_renderer.hpp"

#include <SDL.h>

#include <memory>
#include <string>

namespace eng {

class SdlOffscreenFrame : public OffscreenFrame {
 public:
  // `fontPath`: the font of the texts; empty: the game's (SdlFrameRenderer::defaultFont).
  explicit SdlOffscreenFrame(std::string fontPath = {}) : fontPath_(std::move(fontPath)) {}
  ~SdlOffscreenFrame() override;
  SdlOffscreenFrame(const SdlOffscreenFrame&) = delete;
  SdlOffscreenFrame& operator=(const SdlOffscreenFrame&) = delete;

  void draw(const DrawList& list, int width, int height) override;
  const RgbaImage& lastFrame() const override { return lastFrame_; }
  // Null before the first frame.
  SdlFrameRenderer* frameRenderer() { return frame_.get(); }

 private:
  void release();

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlFrameRenderer> frame_;
  std::string fontPath_;
  RgbaImage lastFrame_;
  bool failed_ = false;
};

}  // namespace eng
