#pragma once
// The spinning platform: it turns about its own z axis at `spinSpeed` degrees per game second
// (negative: clockwise) in every physics step in which the player is there, alive, not frozen and
// not done with the level. With a kinematic Body on the object the physics bridge turns it over
// the step.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "game/flow/LiveLookup.hpp"

class PlayerController;

class PlataformaRotatoriaGrande : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PlataformaRotatoriaGrande>& t);

  int spinSpeed = 0;  // degrees per game second

 protected:
  void onPhysicsStep() override;

 private:
  LiveLookup<PlayerController> jugador;
};
