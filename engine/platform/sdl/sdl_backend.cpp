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
  // One press is one press: no mouse events made from touches, no touches made from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Sharp on high-density screens: the window is sized in points, drawn in pixels.
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drivers that show nothing.
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display to open a window on (SDL chose its \"" + std::string(driver) + "\" video driver)";
    return nullptr;
  }
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  b->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!b->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED);
  if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!b->renderer_) {
    error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
    return nullptr;
  }
  b->refreshSize();
  return b;
}

SdlBackend::~SdlBackend() {
  frame_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // Only the subsystems this backend started: a full SDL_Quit here would keep a later window of the
  // same process (tests, benchmarks) from opening on X11.
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlBackend::refreshSize() {
  int pw = 0, ph = 0, w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &pw, &ph);
  SDL_GetWindowSize(window_, &w, &h);
  pixelsW_ = pw;
  pixelsH_ = ph;
  pointer_.setWindow(w, h, pw, ph);
}

void SdlBackend::toggleFullscreen() {
  if (!fullscreen_) {
    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    // A window manager frames the windows it manages. Without one, the system's full screen
    // never happens (the window keeps its size while SDL reports the screen's): cover the screen
    // with a borderless window instead.
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
    coverScreen_ = top == 0 && left == 0 && bottom == 0 && right == 0;
  }
  fullscreen_ = !fullscreen_;
  if (coverScreen_) {
    SDL_Rect screen{};
    SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen);
    SDL_SetWindowBordered(window_, fullscreen_ ? SDL_FALSE : SDL_TRUE);
    if (fullscreen_) {
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
    } else {
      SDL_SetWindowSize(window_, windowedW_, windowedH_);
      SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    }
  } else if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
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
                   .width = pixelsW_,
                   .height = pixelsH_,
                   .events = events_};
  events_ = {};
  pointer_.readFrame(input.pointerDown, input.pointerPosition);
  return input;
}

DrawList* SdlBackend::frameList() {
  list_.clear();
  return &list_;
}

void SdlBackend::present(const DrawList& list) {
  if (!frame_) frame_ = std::make_unique<SdlFrameRenderer>(renderer_, SdlFrameRenderer::defaultFont());
  frame_->render(list, pixelsH_);
  if (capture_) frame_->readPixels(pixelsW_, pixelsH_, lastFrame_);
  SDL_RenderPresent(renderer_);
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

void SdlBackend::openUrl(const std::string& url) {
  // The addresses are settings of the program; SDL runs the system's opener without a shell and
  // reports success even when nothing opened, so the attempt is logged.
  logInfo("opening ", url);
  if (SDL_OpenURL(url.c_str()) != 0) logError("cannot open ", url, ": ", SDL_GetError());
}

}  // namespace eng
