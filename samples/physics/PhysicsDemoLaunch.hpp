#pragma once
// A sample behaviour of the physics sample scene (samples/content/scenes/PhysicsSample.json): gives its
// object's body a velocity before the first frame.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"

class PhysicsDemoLaunch : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PhysicsDemoLaunch>& t);

  eng::Vec2 velocity{};

 protected:
  void onStart() override;
};
