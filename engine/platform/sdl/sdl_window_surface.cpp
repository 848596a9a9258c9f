#include "engine/platform/sdl/sdl_window_surface.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/backend.hpp"

namespace eng {

SdlWindowSurface::~SdlWindowSurface() {
  frame.reset();
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  stop();
}

bool SdlWindowSurface::start(std::string& error) {
  // One press is one press: no mouse events made from touches, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return false;
  }
  started_ = true;
  return true;
}

void SdlWindowSurface::stop() {
  // Only the subsystems started here: a full SDL_Quit would keep a later window of the same
  // process (tests, benchmarks) from opening on X11.
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  started_ = false;
}

void SdlWindowSurface::refreshSize(SdlPointerReader& pointer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &pixelsW, &pixelsH);
  SDL_GetWindowSize(window, &w, &h);
  pointer.setWindow(w, h, pixelsW, pixelsH);
}

DrawList* SdlWindowSurface::frameList() {
  list_.clear();
  return &list_;
}

void SdlWindowSurface::draw(const DrawList& list) {
  if (!frame) frame = std::make_unique<SdlFrameRenderer>(renderer, SdlFrameRenderer::defaultFont());
  frame->render(list, frameHeight());
}

bool SdlWindowSurface::readWindow(RgbaImage& out) {
  if (!frame) {
    out = {};
    return false;
  }
  // A fixed size reads back only its scaled picture: the window's whole drawing is read without
  // it, and the size set again (neither draws anything nor clears what is drawn).
  if (fixedW_ > 0) SDL_RenderSetLogicalSize(renderer, 0, 0);
  const bool read = frame->readPixels(pixelsW, pixelsH, out);
  if (fixedW_ > 0) SDL_RenderSetLogicalSize(renderer, fixedW_, fixedH_);
  return read;
}

bool SdlWindowSurface::fixSize(int width, int height, std::string& error) {
  if (!Backend::shownSizeFits(width, height, error)) return false;
  if (SDL_RenderSetLogicalSize(renderer, width, height) != 0) {
    error = std::string("the renderer cannot scale the picture: ") + SDL_GetError();
    return false;
  }
  fixedW_ = width;
  fixedH_ = height;
  return true;
}

void openUrlWithSystem(const std::string& url) {
  logInfo("opening ", url);
  if (SDL_OpenURL(url.c_str()) != 0) logError("cannot open ", url, ": ", SDL_GetError());
}

}  // namespace eng
