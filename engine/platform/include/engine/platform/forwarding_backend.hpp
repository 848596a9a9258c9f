#pragma once
// Base of the backend decorators (recording, replay): everything goes through to the real
// backend, which keeps pumping events, pacing and drawing the frames; a decorator overrides only
// what it changes.

#include "engine/platform/backend.hpp"

namespace eng {

class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(Backend& inner) : inner_(inner) {}

  FrameInput beginFrame() override { return inner_.beginFrame(); }
  DrawList* frameList() override { return inner_.frameList(); }
  void present(const DrawList& list) override { inner_.present(list); }
  bool quitRequested() const override { return inner_.quitRequested(); }
  bool showAtSize(int width, int height, std::string& error) override {
    return inner_.showAtSize(width, height, error);
  }
  int screenWidth() const override { return inner_.screenWidth(); }
  int screenHeight() const override { return inner_.screenHeight(); }
  int targetFrameRate() const override { return inner_.targetFrameRate(); }
  void setTargetFrameRate(int fps) override { inner_.setTargetFrameRate(fps); }
  std::string systemLanguage() const override { return inner_.systemLanguage(); }
  void openUrl(const std::string& url) override { inner_.openUrl(url); }
  void vibrate(int milliseconds) override { inner_.vibrate(milliseconds); }
  AudioOutput* audioOutput() const override { return inner_.audioOutput(); }

 protected:
  Backend& inner() const { return inner_; }

 private:
  Backend& inner_;
};

}  // namespace eng
