#pragma once
// The primary pointer: the first finger, or the left mouse button. Positions are window pixels with
// the origin at the bottom left and y up. The backend writes it at the start of every frame.

#include "engine/math/math.hpp"

namespace eng {

struct Pointer {
  bool down = false;
  Vec2 position;
  // Whether it went down or up since the previous frame.
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;

  // Applies this frame's state, deriving the pressed/released edges from the previous one.
  void update(bool isDown, Vec2 at) {
    pressedThisFrame = isDown && !down;
    releasedThisFrame = !isDown && down;
    down = isDown;
    position = at;
  }
};

}  // namespace eng
