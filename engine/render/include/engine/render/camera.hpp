#pragma once
// The orthographic camera: its object's world position is the centre of the view, `viewSize` is
// half the visible height in world units (the width follows the screen's shape), and the
// background fills the screen behind everything. The first active camera is the one drawn.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"

namespace eng {

class Camera : public Component {
 public:
  float viewSize = 5;
  Color background = Color::rgba8(18, 22, 46);

  static void describe(TypeBuilder<Camera>& t);

  // World units to window pixels (origin at the bottom left, y up) for a screen of this size.
  Affine2 worldToPixels(int screenWidth, int screenHeight) const;
  // Window pixels to world units: where on the play plane a pointer is.
  Vec2 screenToWorld(Vec2 pixels, int screenWidth, int screenHeight) const;

 protected:
  void onEnable() override;
};

}  // namespace eng
