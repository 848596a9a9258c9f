/*
 * Draws a frame's list with a software renderer into a surface in memory and copies the pixels
 * into lastFrame_. Surface, renderer and frame renderer are built together on the first draw and
 * rebuilt when the size changes.
 */
#include "engine/platform/sdl/sdl_offscreen_frame.hpp"

#include "engine/core/log.hpp"

namespace eng {

SdlOffscreenFrame::~SdlOffscreenFrame() { release(); }

void SdlOffscreenFrame::release() {
  // Teardown runs against the order of creation: the frame renderer was made over renderer_, which
  // draws into surface_.
  frame_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  renderer_ = nullptr;
  surface_ = nullptr;
}

void SdlOffscreenFrame::draw(const DrawList& list, int width, int height) {
  if (width <= 0 || height <= 0 || failed_) return;
  if (!surface_ || surface_->w != width || surface_->h != height) {
    release();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
      logError("offscreen drawing: cannot create a software renderer: ", SDL_GetError());
      release();
      // Nothing resets this, so later draws return at once and the error is logged once.
      failed_ = true;
      return;
    }
    frame_ = std::make_unique<SdlFrameRenderer>(
        renderer_, fontPath_.empty() ? SdlFrameRenderer::defaultFont() : fontPath_);
  }
  frame_->render(list, height);
  frame_->readPixels(width, height, lastFrame_);
}

}  // namespace eng
