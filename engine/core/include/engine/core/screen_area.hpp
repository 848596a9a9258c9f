#pragma once
// The part of the window the game draws into. The game is made for portrait phone screens, so a
// window of any other shape is letterboxed: the game takes the largest rectangle of the window
// whose shape (height / width) lies between kWidest (3:4) and kTallest (9:21), centred, and plain
// bars fill the rest. Everything the game lays out (the camera's view, the UI canvases) sees this
// area as its screen; a press that starts outside it is not the game's.

#include "engine/math/math.hpp"

namespace eng {

struct ScreenArea {
  static constexpr float kWidest = 4.0f / 3.0f;    // height / width of a 3:4 tablet
  static constexpr float kTallest = 21.0f / 9.0f;  // height / width of a 9:21 phone

  // Window pixels, origin at the bottom left.
  int x = 0, y = 0, width = 0, height = 0;

  constexpr bool operator==(const ScreenArea&) const = default;
  bool empty() const { return width <= 0 || height <= 0; }

  // The area of a window of this size (empty when the window has no pixels).
  static ScreenArea fit(int windowWidth, int windowHeight) {
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    int w = windowWidth, h = windowHeight;
    // Rounded down, so that the area's shape never leaves the range.
    if (static_cast<float>(h) < kWidest * static_cast<float>(w))
      w = static_cast<int>(static_cast<float>(h) / kWidest);
    else if (static_cast<float>(h) > kTallest * static_cast<float>(w))
      h = static_cast<int>(static_cast<float>(w) * kTallest);
    if (w <= 0 || h <= 0) return {};
    return {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h};
  }

  bool contains(Vec2 windowPixel) const {
    return windowPixel.x >= static_cast<float>(x) && windowPixel.y >= static_cast<float>(y) &&
           windowPixel.x < static_cast<float>(x + width) && windowPixel.y < static_cast<float>(y + height);
  }
  Vec2 origin() const { return {static_cast<float>(x), static_cast<float>(y)}; }
};

}  // namespace eng
