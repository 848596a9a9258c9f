#pragma once
// A circle collider: `radius` in the object's local units, scaled by the larger of the object's
// world x and y scales.

#include "engine/physics/collider.hpp"

namespace eng {

class CircleCollider : public Collider {
 public:
  static void describe(TypeBuilder<CircleCollider>& t);

  float radius = 0.5f;

  Shape localShape() const override { return {.circle = true, .radius = radius, .size = {}}; }
};

}  // namespace eng
