#pragma once
// The plain spinner: it turns about its own z axis at `spinSpeed` degrees per game second
// (negative: clockwise) in every physics step, whatever the player does.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class RotacionController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<RotacionController>& t);

  int spinSpeed = 0;  // degrees per game second

 protected:
  void onPhysicsStep() override;
};
