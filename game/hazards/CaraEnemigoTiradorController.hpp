#pragma once
// The face of the roaming shooter: every physics step it shifts inside the body towards the player (see
// lookAtPlayer), while its enemy (`EnemigoTiradorController` on the face's parent) is awake and the player
// in play.

#include "engine/core/behaviour.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"

class EnemigoTiradorController;
class PlayerController;

class CaraEnemigoTiradorController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CaraEnemigoTiradorController>& t);

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  eng::Handle<EnemigoTiradorController> _enemigo;
  eng::Handle<PlayerController> _player;
};
