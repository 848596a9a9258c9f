#pragma once
// The headless backend, a real backend for tests and tools: a fixed 1/60 s clock, a scripted
// pointer, back key and focus losses, a fixed screen size, recorded addresses and vibrations instead
// of opened and felt ones. It shows no frame (the world builds no draw list) unless an offscreen frame is
// attached.

#include "engine/platform/backend.hpp"
#include "engine/platform/headless/offscreen_frame.hpp"
#include "engine/render/draw_list.hpp"

#include <string>
#include <vector>

namespace eng {

class HeadlessBackend : public Backend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  HeadlessBackend(int width = 1080, int height = 1920) : width_(width), height_(height) {}

  FrameInput beginFrame() override {
    const FrameInput input{frameSeconds_, pointerDown_, pointerPosition_, width_, height_, events_};
    events_ = {};
    return input;
  }
  int screenWidth() const override { return width_; }
  int screenHeight() const override { return height_; }
  std::string systemLanguage() const override { return language_; }
  void openUrl(const std::string& url) override { openedUrls_.push_back(url); }
  void vibrate(int milliseconds) override { vibrations_.push_back(milliseconds); }
  DrawList* frameList() override {
    if (!offscreen_) return nullptr;
    list_.clear();
    return &list_;
  }
  void present(const DrawList& list) override { offscreen_->draw(list, width_, height_); }
  // The headless screen is whatever size it is told: this one from now on.
  bool showAtSize(int width, int height, std::string& error) override {
    if (!shownSizeFits(width, height, error)) return false;
    setScreenSize(width, height);
    return true;
  }

  // Scripting.
  void setPointer(bool down, Vec2 position) {
    pointerDown_ = down;
    pointerPosition_ = position;
  }
  bool pointerDown() const { return pointerDown_; }
  Vec2 pointerPosition() const { return pointerPosition_; }
  // Seen by the next frame.
  void pressBack() { events_.back = true; }
  void loseFocus() { events_.focusLost = true; }
  void pressFrameCounterKey() { events_.frameCounter = true; }
  void setScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void setLanguage(std::string code) { language_ = std::move(code); }
  void setFrameSeconds(double s) { frameSeconds_ = s; }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // The vibrations asked for, in milliseconds, in order.
  const std::vector<int>& vibrations() const { return vibrations_; }
  // Draws every frame into `frame` (not owned; null: draw nothing).
  void setOffscreen(OffscreenFrame* frame) { offscreen_ = frame; }

 private:
  int width_, height_;
  bool pointerDown_ = false;
  Vec2 pointerPosition_;
  AppEvents events_;
  std::string language_ = "en";
  double frameSeconds_ = kFrameSeconds;
  std::vector<std::string> openedUrls_;
  std::vector<int> vibrations_;
  OffscreenFrame* offscreen_ = nullptr;
  DrawList list_;
};

}  // namespace eng
