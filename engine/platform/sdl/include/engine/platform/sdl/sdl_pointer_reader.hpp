#pragma once
// The primary pointer from SDL's events: the left mouse button, or the first finger on the
// screen. While one of them is down the other is ignored, and so are later fingers. SDL's
// synthetic duplicates (mouse events made from touches, touches made from the mouse) are dropped,
// so one press is one press. Positions are window pixels, origin at the bottom left, y up: mouse
// positions arrive in points and are scaled by the drawable size; finger positions arrive as 0..1
// of the window.
//
// A press released before the frame read it still counts: the pointer reads as down for that
// frame and up on the next.

#include "engine/math/math.hpp"

#include <SDL.h>

namespace eng {

class SdlPointerReader {
 public:
  // The window's size in points (mouse coordinates) and in pixels (drawing).
  void setWindow(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight);
  // Takes the events that concern the pointer; false for the others.
  bool handle(const SDL_Event& event);
  // The state for the frame that starts now; clears a press that was already released.
  void readFrame(bool& down, Vec2& position);

  bool down() const { return down_; }
  Vec2 position() const { return position_; }

 private:
  enum class Source { None, Mouse, Finger };
  Vec2 fromPoints(float x, float y) const;
  Vec2 fromFinger(float x, float y) const;
  void press(Source source, Vec2 at);
  void release(Vec2 at);

  int pointsW_ = 1, pointsH_ = 1, pixelsW_ = 1, pixelsH_ = 1;
  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  bool down_ = false;
  bool pressSeen_ = false;   // a frame has read the current press
  bool tapPending_ = false;  // pressed and released before any frame read the press
  Vec2 position_;
};

}  // namespace eng
