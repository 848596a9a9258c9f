#pragma once
// A filled vector shape covering its object's Rect: a box unless the content picks another shape.
// Its alpha blends; an alpha of 0 draws nothing but still catches the pointer when it is a raycast
// target (an invisible full-screen blocker is an Image with alpha 0).

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"
#include "engine/render/draw_list.hpp"

namespace eng {

class Image final : public Component {
 public:
  static void describe(TypeBuilder<Image>& t);

  Color color;
  // Content sets `kind`, `cornerRadius` (reference pixels), `points` and `innerRatio`; the size is
  // always the rectangle's.
  ShapeDesc shape{.kind = ShapeKind::Box, .size = {1, 1}, .cornerRadius = 16};
  bool raycastTarget = true;

  // The shape filling a rectangle of this size (reference pixels), centred on its origin.
  ShapeDesc shapeFor(Vec2 size) const {
    ShapeDesc d = shape;
    d.size = size;
    return d;
  }
};

}  // namespace eng
