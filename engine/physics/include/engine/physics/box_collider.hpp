#pragma once
// A box collider: `size` (full width and height) in the object's local units, scaled by the
// object's world scale and turned with the object.

#include "engine/physics/collider.hpp"

namespace eng {

class BoxCollider : public Collider {
 public:
  static void describe(TypeBuilder<BoxCollider>& t);

  Vec2 size() const { return size_; }  // both sides above 0
  void setSize(Vec2 size);

  Shape localShape() const override { return {.circle = false, .radius = 0, .size = size_}; }

 private:
  Vec2 size_{1, 1};
};

}  // namespace eng
