#pragma once
// The chasing enemy: it waits (`parado`) until the player enters its wake-up area, then glides
// after the player's first child at `speed`, stopping `stopDistance` short of it, and stands still
// while the player is dead, done or held. It moves by setting its position; whether touching it
// kills is up to its colliders' tags.
//
// Layout: the enemy object holds this class (and optionally a Body); among its children are the
// face (CaraEnemigo1Controller and its Sprite) and the wake-up area (AreaPeseguirController and a
// trigger collider).

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

class PlayerController;

class Enemigo1Controller : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<Enemigo1Controller>& t);

  // Level content.
  bool parado = false;
  float speed = 0;
  float stopDistance = 0;

  void AsignarParado(bool valor) { parado = valor; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  eng::Handle<PlayerController> _player;
  eng::ObjectRef target;
};
