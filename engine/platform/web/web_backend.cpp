#include "engine/platform/web/web_backend.hpp"

#include "engine/core/log.hpp"
#include "engine/platform/sdl/sdl_backend.hpp"
#include "engine/platform/sdl/sdl_pointer_reader.hpp"
#include "engine/platform/sdl/sdl_window_surface.hpp"
#include "engine/platform/web/web_page.hpp"

#include <SDL.h>

#include <emscripten.h>
#include <vector>

namespace {
// The page's touches (app/web/shell.js hands over every touch it sees on the window), as SDL's
// finger events, until the next frame reads them. SDL's own touch listeners sit on the canvas,
// where a browser may stop delivering a drag after the page goes full screen; the page's see
// every touch first.
std::vector<SDL_Event> pageTouches;
}  // namespace

// kind: 0 down, 1 move, 2 up or cancelled; x, y: 0..1 of the canvas, from its top left.
extern "C" EMSCRIPTEN_KEEPALIVE void starwisp_touch(int kind, int finger, float x, float y) {
  SDL_Event e{};
  e.type = kind == 0 ? SDL_FINGERDOWN : kind == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  pageTouches.push_back(e);
}

namespace eng {

std::unique_ptr<WebBackend> WebBackend::open(const std::string& title, std::string& error) {
  // Keys stay with the page (its address bar, its shortcuts): the game reads none.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  std::unique_ptr<WebBackend> b(new WebBackend());
  SdlWindowSurface& s = *b->surface_;
  if (!s.start(error)) return nullptr;
  // Resizable with a size from the page's style sheet: SDL then sizes the canvas to it, times the
  // pixel density, on every resize and rotation.
  s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!s.window) {
    error = std::string("cannot take over the page's canvas: ") + SDL_GetError();
    return nullptr;
  }
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
  if (!s.renderer) {
    error = std::string("cannot draw on the canvas (WebGL): ") + SDL_GetError();
    return nullptr;
  }
  b->refreshSize();
  return b;
}

WebBackend::WebBackend()
    : surface_(std::make_unique<SdlWindowSurface>()), pointer_(std::make_unique<SdlPointerReader>()) {}

WebBackend::~WebBackend() = default;

void WebBackend::refreshSize() { surface_->refreshSize(*pointer_); }

FrameInput WebBackend::beginFrame() {
  const double now = emscripten_get_now();
  const double period = 1.0 / targetFrameRate();
  // The first frame, and a frame after the tab was hidden, count as one usual frame.
  double dt = lastFrameAt_ == 0 ? period : (now - lastFrameAt_) / 1000.0;
  if (dt > 0.25) dt = period;
  if (fixedFrameSeconds_ > 0) dt = fixedFrameSeconds_;
  if (leftPage_) dt = 0;
  lastFrameAt_ = now;

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION || e.type == SDL_FINGERUP) continue;
    if (pointer_->handle(e)) continue;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSize();
  }
  for (const SDL_Event& touch : pageTouches) pointer_->handle(touch);
  pageTouches.clear();
  FrameInput input{.realSeconds = dt,
                   .pointerDown = false,
                   .pointerPosition = {},
                   .width = surface_->frameWidth(),
                   .height = surface_->frameHeight(),
                   .events = {}};
  pointer_->readFrame(input.pointerDown, input.pointerPosition);
  input.events.focusLost = leftPage_;
  leftPage_ = false;
  return input;
}

bool WebBackend::showAtSize(int width, int height, std::string& error) {
  return surface_->fixSize(width, height, error);
}

DrawList* WebBackend::frameList() { return presenting_ ? surface_->frameList() : nullptr; }

void WebBackend::present(const DrawList& list) {
  surface_->draw(list);
  SDL_RenderPresent(surface_->renderer);
  ++framesDrawn_;
}

int WebBackend::screenWidth() const { return surface_->frameWidth(); }
int WebBackend::screenHeight() const { return surface_->frameHeight(); }

std::string WebBackend::systemLanguage() const {
  return language_.empty() ? SdlBackend::preferredLanguage() : language_;
}

void WebBackend::openUrl(const std::string& url) { openUrlWithSystem(url); }

void WebBackend::vibrate(int milliseconds) { web::vibrate(milliseconds); }

}  // namespace eng
