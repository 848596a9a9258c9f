#pragma once
// A box collider: `size` (full width and height) in the object's local units, scaled by the
// object's world scale and turned with the object.

#include "engine/physics/collider.hpp"

namespace eng {

class BoxCollider : public Collider {
 public:
  static void describe(TypeBuilder<BoxCollider>& t);

  Vec2 size{1, 1};

  Shape localShape() const override { return {.circle = false, .radius = 0, .size = size}; }
};

}  // namespace eng
