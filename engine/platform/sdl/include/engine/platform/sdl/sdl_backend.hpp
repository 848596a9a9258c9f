#pragma once
// The window backend over SDL2: a resizable, high-DPI aware window (portrait 540 x 960 points by
// default; F11 toggles fullscreen; closing it quits), frames paced to the target frame rate, the
// frame's draw list drawn through SdlFrameRenderer, the primary pointer from SdlPointerReader, Esc,
// F3 and focus losses as app events, the user's language from SDL_GetPreferredLocales, and addresses
// opened with SDL_OpenURL; the window's video parts are shared with the browser (SdlWindowSurface).

#include "engine/platform/backend.hpp"
#include "engine/platform/sdl/sdl_frame_renderer.hpp"
#include "engine/platform/sdl/sdl_pointer_reader.hpp"
#include "engine/platform/sdl/sdl_window_surface.hpp"
#include "engine/render/rgba_image.hpp"

#include <SDL.h>

#include <memory>
#include <string>

namespace eng {

class SdlBackend : public Backend {
 public:
  struct Options {
    int width = 540, height = 960;  // window size in points
    std::string title;              // the window's, given by the program
    bool hidden = false;            // for tests: draw without showing the window
  };

  // Opens the window; nothing, with `error` saying why, when no display can be opened.
  static std::unique_ptr<SdlBackend> open(const Options& options, std::string& error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  FrameInput beginFrame() override;
  DrawList* frameList() override;
  void present(const DrawList& list) override;
  bool quitRequested() const override { return quit_; }
  // The window's drawing in pixels, or the size showAtSize fixed.
  int screenWidth() const override { return surface_.frameWidth(); }
  int screenHeight() const override { return surface_.frameHeight(); }
  // The frames are for a screen of that size from now on, drawn scaled to fit the window whole and
  // centred, with black bars beside or above and below (a replay at its recorded size).
  bool showAtSize(int width, int height, std::string& error) override {
    return surface_.fixSize(width, height, error);
  }
  std::string systemLanguage() const override;
  void openUrl(const std::string& url) override;

  // Replaces the system language (--lang).
  void setLanguage(std::string code) { language_ = std::move(code); }
  // Keeps a copy of every drawn frame, the whole window (read before it is presented), for
  // --screenshot and tests.
  void setCaptureFrames(bool capture) { capture_ = capture; }
  const RgbaImage& lastFrame() const { return lastFrame_; }
  void toggleFullscreen();
  bool fullscreen() const { return fullscreen_; }
  // The window, for tests and tools that move or resize it.
  SDL_Window* window() const { return surface_.window; }
  SdlFrameRenderer* frameRenderer() { return surface_.frame.get(); }
  // Pointer events go through here; tests push SDL events into the queue instead.
  SdlPointerReader& pointerReader() { return pointer_; }

  // The first preferred language of the user, two lowercase letters; "en" when SDL knows none.
  static std::string preferredLanguage();

 private:
  SdlBackend() = default;
  void refreshSize();
  void pumpEvents();

  SdlWindowSurface surface_;
  SdlPointerReader pointer_;
  // The window's place and size in points before full screen, and whether full screen is a
  // borderless window covering the screen (no window manager to ask for it).
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
  bool coverScreen_ = false;
  bool quit_ = false;
  AppEvents events_;
  bool fullscreen_ = false;
  bool capture_ = false;
  RgbaImage lastFrame_;
  std::string language_;
  Uint64 lastFrameAt_ = 0;
  double nextFrameAt_ = 0;  // seconds on the performance counter
};

}  // namespace eng
