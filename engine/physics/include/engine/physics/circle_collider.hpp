#pragma once
// A circle collider: `radius` in the object's local units, scaled by the larger of the object's
// world x and y scales.

#include "engine/physics/collider.hpp"

namespace eng {

class CircleCollider : public Collider {
 public:
  static void describe(TypeBuilder<CircleCollider>& t);

  float radius() const { return radius_; }  // above 0
  void setRadius(float radius);

  Shape localShape() const override { return {.circle = true, .radius = radius_, .size = {}}; }

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
