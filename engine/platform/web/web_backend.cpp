#include "engine/platform/web/web_backend.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/sdl/sdl_backend.hpp"
#include "engine/platform/sdl/sdl_frame_renderer.hpp"
#include "engine/platform/sdl/sdl_pointer_reader.hpp"

#include <SDL.h>

#include <emscripten.h>

namespace eng {

std::unique_ptr<WebBackend> WebBackend::open(std::string& error) {
  // One press is one press: no mouse events made from touches, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Keys stay with the page (its address bar, its shortcuts): the game reads none.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<WebBackend> b(new WebBackend());
  // Resizable with a size from the page's style sheet: SDL then sizes the canvas to it, times the
  // pixel density, on every resize and rotation.
  b->window_ = SDL_CreateWindow("Starwisp", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!b->window_) {
    error = std::string("cannot take over the page's canvas: ") + SDL_GetError();
    return nullptr;
  }
  b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED);
  if (!b->renderer_) {
    error = std::string("cannot draw on the canvas (WebGL): ") + SDL_GetError();
    return nullptr;
  }
  b->refreshSize();
  return b;
}

WebBackend::WebBackend() : pointer_(std::make_unique<SdlPointerReader>()) {}

WebBackend::~WebBackend() {
  frame_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void WebBackend::refreshSize() {
  int pw = 0, ph = 0, w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &w, &h);
  pixelsW_ = pw;
  pixelsH_ = ph;
  pointer_->setWindow(w, h, pw, ph);
}

FrameInput WebBackend::beginFrame() {
  const double now = emscripten_get_now();
  const double period = 1.0 / targetFrameRate();
  // The first frame, and a frame after the tab was hidden, count as one usual frame.
  double dt = lastFrameAt_ == 0 ? period : (now - lastFrameAt_) / 1000.0;
  if (dt > 0.25) dt = period;
  if (fixedFrameSeconds_ > 0) dt = fixedFrameSeconds_;
  lastFrameAt_ = now;

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (pointer_->handle(e)) continue;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSize();
  }
  FrameInput input{.realSeconds = dt,
                   .pointerDown = false,
                   .pointerPosition = {},
                   .width = pixelsW_,
                   .height = pixelsH_,
                   .events = {}};
  pointer_->readFrame(input.pointerDown, input.pointerPosition);
  return input;
}

DrawList* WebBackend::frameList() {
  if (!presenting_) return nullptr;
  list_.clear();
  return &list_;
}

void WebBackend::present(const DrawList& list) {
  if (!frame_) frame_ = std::make_unique<SdlFrameRenderer>(renderer_, SdlFrameRenderer::defaultFont());
  frame_->render(list, pixelsH_);
  SDL_RenderPresent(renderer_);
  ++framesDrawn_;
}

std::string WebBackend::systemLanguage() const {
  return language_.empty() ? SdlBackend::preferredLanguage() : language_;
}

void WebBackend::openUrl(const std::string& url) {
  // The addresses are settings of the program; SDL opens them with window.open in a new tab.
  logInfo("opening ", url);
  if (SDL_OpenURL(url.c_str()) != 0) logError("cannot open ", url, ": ", SDL_GetError());
}

}  // namespace eng
