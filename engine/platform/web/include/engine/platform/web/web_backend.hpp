#pragma once
// The browser backend (Emscripten): the page's canvas through SDL's canvas video driver and its
// WebGL renderer, drawn with SdlFrameRenderer; touches and the mouse from the page through
// SdlPointerReader; frames at the pace of the browser's animation frames (the page's main loop
// runs the frames, so nothing here waits); the canvas follows the page's size and pixel density,
// so a rotation or a resize reaches the world as a new screen size on the next frame.
// The user's language comes from the browser; addresses open in a new tab; a vibration is the
// phone's, where the browser offers one.

#include "engine/platform/backend.hpp"
#include "engine/render/draw_list.hpp"

#include <memory>
#include <string>

namespace eng {

class SdlWindowSurface;
class SdlPointerReader;

class WebBackend : public Backend {
 public:
  // Takes over the page's canvas (#canvas); nothing, with `error` saying why, when WebGL is missing.
  static std::unique_ptr<WebBackend> open(const std::string& title, std::string& error);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

  FrameInput beginFrame() override;
  // Null while the page is not presenting: those frames build no draw list.
  DrawList* frameList() override;
  void present(const DrawList& list) override;
  int screenWidth() const override;
  int screenHeight() const override;
  std::string systemLanguage() const override;
  void openUrl(const std::string& url) override;
  // Through the page (the Vibration API, where the browser has it).
  void vibrate(int milliseconds) override;

  // Replaces the browser's language (the page's lang option).
  void setLanguage(std::string code) { language_ = std::move(code); }
  // How many frames have been drawn.
  long framesDrawn() const { return framesDrawn_; }
  // False: the frames that follow are run but not drawn (several game frames per animation frame).
  void setPresenting(bool presenting) { presenting_ = presenting; }
  // Above 0: every frame lasts this many seconds, whatever the clock says (frames run in a burst
  // for a measurement, as the headless backend runs them); 0: the page's clock.
  void setFixedFrameSeconds(double seconds) { fixedFrameSeconds_ = seconds; }
  // The page was left (hidden, or its window lost focus): the next frame carries a focus loss and
  // lasts no time, so that it pauses the level without moving anything.
  void leavePage() { leftPage_ = true; }
  // Frames were not run for a while (the page was away): the next one lasts a usual frame.
  void restartClock() { lastFrameAt_ = 0; }
  // Frames are drawn for a screen of `width` x `height` pixels from now on, scaled to fit the
  // canvas (a replay at its recorded size); the world and the replay see that size. False, with
  // `error` saying why, when it cannot be shown.
  bool showAtSize(int width, int height, std::string& error) override;

 private:
  WebBackend();
  void refreshSize();

  std::unique_ptr<SdlWindowSurface> surface_;
  std::unique_ptr<SdlPointerReader> pointer_;
  double lastFrameAt_ = 0;  // milliseconds of the page's clock
  long framesDrawn_ = 0;
  bool presenting_ = true;
  double fixedFrameSeconds_ = 0;
  bool leftPage_ = false;
  std::string language_;
};

}  // namespace eng
