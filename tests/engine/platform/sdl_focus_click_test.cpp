// The click that gives the window its focus back reaches the game as a press, so a level paused by
// the focus loss resumes on that one click. SDL's X11 driver drops a press that arrives with a focus
// event unless told otherwise; the test hands the window the X events a window manager would.

#include "display_session.hpp"

#include "engine/platform/sdl/sdl_backend.hpp"

#include <gtest/gtest.h>

#include <chrono>

// Xlib's macros (None, Bool, Status...) clash with the test framework: its headers come first.
#include <SDL_syswm.h>

#include <dlfcn.h>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// Xlib's calls, taken from the library SDL has already loaded (the tests do not link X11).
struct Xlib {
  void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  decltype(&XSendEvent) sendEvent =
      lib ? reinterpret_cast<decltype(&XSendEvent)>(dlsym(lib, "XSendEvent")) : nullptr;
  decltype(&XFlush) flush = lib ? reinterpret_cast<decltype(&XFlush)>(dlsym(lib, "XFlush")) : nullptr;
  ~Xlib() {
    if (lib) dlclose(lib);
  }
};

TEST(SdlBackend, TheClickThatBringsTheWindowBackIsAPress) {
  testsupport::keepVideoForTheRun();
  std::string error;
  auto window = eng::SdlBackend::open({}, error);
  if (!window) GTEST_SKIP() << "no display for a window test (" << error << "); run under xvfb-run";
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window->window(), &info)) << SDL_GetError();
  if (info.subsystem != SDL_SYSWM_X11) GTEST_SKIP() << "the window is not an X11 one";
  const Xlib x;
  ASSERT_TRUE(x.sendEvent && x.flush) << "SDL's X11 library is not loaded";
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;

  // Let the window settle (mapped, first frames drawn). Whether it has the focus now depends on the
  // other windows of the display: what matters is the press that comes with a focus event.
  for (int i = 0; i < 5; ++i) window->beginFrame();
  auto send = [&](XEvent e) {
    e.xany.display = display;
    e.xany.window = xwindow;
    x.sendEvent(display, xwindow, False, NoEventMask, &e);
  };
  eng::FrameInput input;

  // What a click into an unfocused window brings: the focus, then the press, then the release.
  XEvent in{};
  in.xfocus.type = FocusIn;
  in.xfocus.mode = NotifyNormal;
  in.xfocus.detail = NotifyNonlinear;
  XEvent button{};
  button.xbutton.type = ButtonPress;
  button.xbutton.button = Button1;
  button.xbutton.same_screen = True;
  send(in);
  send(button);
  button.xbutton.type = ButtonRelease;
  button.xbutton.state = Button1Mask;
  send(button);
  x.flush(display);

  bool pressed = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!pressed && std::chrono::steady_clock::now() < until) {
    SDL_Delay(5);
    input = window->beginFrame();
    pressed = input.pointerDown;
  }
  EXPECT_TRUE(pressed) << "the click that gave the focus back was dropped";
}

#endif

}  // namespace
