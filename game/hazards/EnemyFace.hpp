#pragma once
// The face of a chasing enemy: every physics step it shifts inside the body towards the player (see
// lookAtPlayer), while its enemy (`Enemy` on the face's parent) is awake and the player in play.
// Content names the two faces by their classes: CaraEnemigo1Controller (the chaser,
// Enemigo1Controller) and CaraEnemigoTiradorController (the roaming shooter,
// EnemigoTiradorController).

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "game/flow/LiveLookup.hpp"

class Enemigo1Controller;
class EnemigoTiradorController;
class PlayerController;

template <class Enemy>
class EnemyFace : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<EnemyFace>& t);

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  eng::Handle<Enemy> _enemigo;
  LiveLookup<PlayerController> jugador;
};

using CaraEnemigo1Controller = EnemyFace<Enemigo1Controller>;
using CaraEnemigoTiradorController = EnemyFace<EnemigoTiradorController>;
extern template class EnemyFace<Enemigo1Controller>;
extern template class EnemyFace<EnemigoTiradorController>;
