/*
 * Turns SDL's mouse and touch events into one pointer state that is read once per frame. Events
 * pass through handle(), which converts positions to window pixels and lets the source that
 * pressed first hold the pointer until it is released. readFrame() then reports the state and
 * settles presses that began and ended between two reads. setWindow() has to follow the window's
 * size, since both conversions scale by it.
 */
#include "engine/platform/sdl/sdl_pointer_reader.hpp"

#include <algorithm>

namespace eng {

void SdlPointerReader::setWindow(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight) {
  // At least 1, so fromPoints never divides by zero while the window reports no size.
  pointsW_ = std::max(pointsWidth, 1);
  pointsH_ = std::max(pointsHeight, 1);
  pixelsW_ = std::max(pixelsWidth, 1);
  pixelsH_ = std::max(pixelsHeight, 1);
}

Vec2 SdlPointerReader::fromPoints(float x, float y) const {
  const float sx = static_cast<float>(pixelsW_) / static_cast<float>(pointsW_);
  const float sy = static_cast<float>(pixelsH_) / static_cast<float>(pointsH_);
  // In a window of 540x960 points and 1080x1920 pixels, the point (100, 200) becomes (200, 1520):
  // scaled by 2, then flipped because SDL counts y from the top.
  return {x * sx, static_cast<float>(pixelsH_) - y * sy};
}

Vec2 SdlPointerReader::fromFinger(float x, float y) const {
  return {x * static_cast<float>(pixelsW_), (1 - y) * static_cast<float>(pixelsH_)};
}

void SdlPointerReader::press(Source source, Vec2 at) {
  source_ = source;
  down_ = true;
  pressSeen_ = false;
  position_ = at;
}

void SdlPointerReader::release(Vec2 at) {
  source_ = Source::None;
  down_ = false;
  position_ = at;
  // No frame has read this press yet, so it is kept for the next readFrame().
  if (!pressSeen_) tapPending_ = true;
}

bool SdlPointerReader::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // made from a touch
      if (e.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 at = fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      // A release counts only if the mouse made the press; one that arrives while a finger holds
      // the pointer changes nothing.
      if (e.type == SDL_MOUSEBUTTONDOWN && source_ == Source::None)
        press(Source::Mouse, at);
      else if (e.type == SDL_MOUSEBUTTONUP && source_ == Source::Mouse)
        release(at);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // The mouse is tracked while up too, as a cursor; a finger owns the position while down.
      if (source_ != Source::Finger)
        position_ = fromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made from the mouse
      const Vec2 at = fromFinger(e.tfinger.x, e.tfinger.y);
      if (e.type == SDL_FINGERDOWN) {
        if (source_ == Source::None) {
          press(Source::Finger, at);
          // Remembered so that moves and releases of other fingers are told apart from this one's.
          finger_ = e.tfinger.fingerId;
        }
      } else if (source_ == Source::Finger && e.tfinger.fingerId == finger_) {
        if (e.type == SDL_FINGERUP)
          release(at);
        else
          position_ = at;
      }
      return true;
    }
    default:
      return false;
  }
}

void SdlPointerReader::readFrame(bool& down, Vec2& position) {
  // A press and release within one frame reads as down for this frame.
  down = down_ || tapPending_;
  position = position_;
  tapPending_ = false;
  // Set only while still down: the coming release then knows that it owes no extra frame.
  if (down_) pressSeen_ = true;
}

}  // namespace eng
