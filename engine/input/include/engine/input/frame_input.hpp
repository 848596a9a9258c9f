#pragma once
// What a backend hands the world at the start of every frame: the real time since the previous
// frame, the primary pointer as it stands, the app events since the previous frame, and the size
// of the frame in pixels.

#include "engine/input/app_events.hpp"
#include "engine/math/math.hpp"

namespace eng {

struct FrameInput {
  double realSeconds = 0;
  bool pointerDown = false;
  Vec2 pointerPosition;  // window pixels, origin at the bottom left
  int width = 0, height = 0;
  AppEvents events;
};

}  // namespace eng
