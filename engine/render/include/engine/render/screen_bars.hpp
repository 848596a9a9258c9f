#pragma once
// The plain bars beside (or above and below) the game's area of a window of another shape
// of a frame (ScreenArea::fit of the frame's size): drawn last, over anything that strays out of the area, in
// the colour of the camera's background darkened (near black without a camera). Nothing is drawn when the
// area is the whole frame.

#include "engine/core/system.hpp"
#include "engine/math/math.hpp"

namespace eng {

class ScreenBars : public System {
 public:
  using System::System;

  // After the UI canvases (UiSystem::kOrder).
  static constexpr int kOrder = 100000;
  // How much of the background's brightness the bars keep.
  static constexpr float kDarken = 0.55f;

  int order() const override { return kOrder; }
  void draw(DrawList& list, int width, int height) override;

  // The bars' colour for a camera background.
  static Color barColour(Color background) {
    return {background.r * kDarken, background.g * kDarken, background.b * kDarken, 1};
  }
};

}  // namespace eng
