#pragma once
// A filled vector shape covering its object's Rect: a box unless the content picks another shape.
// Its alpha blends; an alpha of 0 draws nothing but still catches the pointer when it is a raycast
// target (an invisible full-screen blocker is an Image with alpha 0).

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/draw_list.hpp"

namespace eng {

class Image : public Component {
 public:
  static void describe(TypeBuilder<Image>& t);

  Color color;
  int shape = static_cast<int>(ShapeKind::Box);  // a ShapeKind, by name in content
  float cornerRadius = 16;                       // RoundedBox, in reference pixels
  int points = 5;                                // Star points, Polygon sides
  float innerRatio = 0.5f;                       // Star and Ring inner radius over the outer
  bool raycastTarget = true;

  // The shape filling a rectangle of this size (reference pixels), centred on its origin.
  ShapeDesc shapeFor(Vec2 size) const;
};

}  // namespace eng
