#pragma once
// Pushes every dynamic body that overlaps a trigger collider of its own object: before each physics
// step, a force of `forceMagnitude` at `forceAngle` degrees (0 = +x, 90 = +y), in world space when
// `useGlobalAngle` is set and turned with the object otherwise. Each body is pushed once per step
// however many of its colliders overlap. A magnitude of 0 pushes nothing. Overlaps are those found
// by the previous step: a body that enters is pushed from the next step on.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"

namespace eng {

class AreaEffector : public Component {
 public:
  static void describe(TypeBuilder<AreaEffector>& t);

  float forceMagnitude = 0;
  float forceAngle = 0;
  bool useGlobalAngle = false;

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
