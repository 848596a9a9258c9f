#pragma once
// The face of the chasing enemy: every physics step it shifts inside the body towards the player (see
// lookAtPlayer), while its enemy (`Enemigo1Controller` on the face's parent) is awake and the player in
// play.

#include "engine/core/behaviour.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"

class Enemigo1Controller;
class PlayerController;

class CaraEnemigo1Controller : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CaraEnemigo1Controller>& t);

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  eng::Handle<Enemigo1Controller> _enemigo;
  eng::Handle<PlayerController> _player;
};
