#pragma once
// Demo only (the physics sample scene): gives its object's body a velocity before the first frame.

#include "engine/core/behaviour.hpp"
#include "engine/core/math.hpp"
#include "engine/core/registry.hpp"

namespace eng {

class PhysicsDemoLaunch : public Behaviour {
 public:
  static void describe(TypeBuilder<PhysicsDemoLaunch>& t);

  Vec2 velocity{};

 protected:
  void onStart() override;
};

}  // namespace eng
