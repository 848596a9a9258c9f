#include "engine/platform/sdl/sdl_backend.hpp"

#include "engine/core/log.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace eng {
namespace {

double seconds(Uint64 counter) {
  return static_cast<double>(counter) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::open(const Options& options, std::string& error) {
  // Sharp on high-density screens: the window is sized in points, drawn in pixels.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  // The click that brings the window back is a press like any other: without this, SDL drops a
  // press that comes with the focus (X11, macOS), and a level paused by the focus loss would need a
  // second click to resume.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  if (!b->surface_.start(error)) return nullptr;
  // Without a display SDL falls back to drivers that show nothing.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    error = "no display to open a window on (SDL chose its \"" + std::string(driver) + "\" video driver)";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  SdlWindowSurface& s = b->surface_;
  s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
  if (!s.window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
  if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  if (!s.renderer) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  b->refreshSize();
  return b;
}

SdlBackend::~SdlBackend() = default;

void SdlBackend::refreshSize() { surface_.refreshSize(pointer_); }

void SdlBackend::toggleFullscreen() {
  if (!fullscreen_) {
    SDL_GetWindowSize(surface_.window, &windowedW_, &windowedH_);
    SDL_GetWindowPosition(surface_.window, &windowedX_, &windowedY_);
    // A window manager frames the windows it manages. Without one, the system's full screen
    // never happens (the window keeps its size while SDL reports the screen's): cover the screen
    // with a borderless window instead.
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(surface_.window, &top, &left, &bottom, &right);
    coverScreen_ = top == 0 && left == 0 && bottom == 0 && right == 0;
  }
  fullscreen_ = !fullscreen_;
  if (coverScreen_) {
    SDL_Rect screen{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(surface_.window)), &screen);
    SDL_SetWindowBordered(surface_.window, fullscreen_ ? SDL_FALSE : SDL_TRUE);
    if (fullscreen_) {
      SDL_SetWindowPosition(surface_.window, screen.x, screen.y);
      SDL_SetWindowSize(surface_.window, screen.w, screen.h);
    } else {
      SDL_SetWindowSize(surface_.window, windowedW_, windowedH_);
      SDL_SetWindowPosition(surface_.window, windowedX_, windowedY_);
    }
  } else if (SDL_SetWindowFullscreen(surface_.window, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logWarning("window: cannot switch fullscreen: ", SDL_GetError());
    fullscreen_ = !fullscreen_;
  }
  refreshSize();
}

void SdlBackend::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (pointer_.handle(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSize();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          events_.focusLost = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        events_.focusLost = true;
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
        if (e.key.keysym.sym == SDLK_F3 && !e.key.repeat) events_.frameCounter = true;
        if ((e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) && !e.key.repeat)
          events_.back = true;
        break;
      default:
        break;
    }
  }
}

FrameInput SdlBackend::beginFrame() {
  const double period = 1.0 / targetFrameRate();
  if (lastFrameAt_ != 0) {
    // Sleep most of the wait, then spin the last millisecond for an even pace.
    const double wait = nextFrameAt_ - seconds(SDL_GetPerformanceCounter());
    if (wait > 0.002) SDL_Delay(static_cast<Uint32>((wait - 0.001) * 1000));
    while (seconds(SDL_GetPerformanceCounter()) < nextFrameAt_) {
    }
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt = lastFrameAt_ == 0 ? period : seconds(now - lastFrameAt_);
  lastFrameAt_ = now;
  // A late frame starts the pacing afresh rather than rushing to catch up.
  nextFrameAt_ = nextFrameAt_ + period < seconds(now) ? seconds(now) + period : nextFrameAt_ + period;

  pumpEvents();
  // Measured every frame: without a window manager a switch out of full screen reports no size
  // change, and the frame would go on being drawn for the old size.
  refreshSize();
  // Esc (or a phone's back button); focus lost, minimised or sent to the background.
  FrameInput input{.realSeconds = dt,
                   .pointerDown = false,
                   .pointerPosition = {},
                   .width = surface_.frameWidth(),
                   .height = surface_.frameHeight(),
                   .events = events_};
  events_ = {};
  pointer_.readFrame(input.pointerDown, input.pointerPosition);
  return input;
}

DrawList* SdlBackend::frameList() { return surface_.frameList(); }

void SdlBackend::present(const DrawList& list) {
  surface_.draw(list);
  if (capture_) surface_.readWindow(lastFrame_);
  SDL_RenderPresent(surface_.renderer);
}

std::string SdlBackend::preferredLanguage() {
  SDL_Locale* locales = SDL_GetPreferredLocales();
  std::string code;
  for (SDL_Locale* l = locales; l && l->language; ++l) {
    const std::string_view lang = l->language;
    if (lang.size() >= 2 && std::isalpha(static_cast<unsigned char>(lang[0])) &&
        std::isalpha(static_cast<unsigned char>(lang[1]))) {
      code = {static_cast<char>(std::tolower(static_cast<unsigned char>(lang[0]))),
              static_cast<char>(std::tolower(static_cast<unsigned char>(lang[1])))};
      break;
    }
  }
  SDL_free(locales);
  return code.empty() ? "en" : code;
}

std::string SdlBackend::systemLanguage() const { return language_.empty() ? preferredLanguage() : language_; }

void SdlBackend::openUrl(const std::string& url) { openUrlWithSystem(url); }

}  // namespace eng
