#pragma once
// The wake-up area of a chasing enemy: the first time the player enters it, it wakes the enemy
// (`parado` of the `Enemy` on its parent set to false) and deactivates itself. Content names the
// two areas by their classes: AreaPeseguirController (the chaser, Enemigo1Controller) and
// AreaPeseguirTiradorController (the roaming shooter, EnemigoTiradorController).

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

#include <string_view>

class Enemigo1Controller;
class EnemigoTiradorController;

template <class Enemy>
class EnemyWakeArea : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<EnemyWakeArea>& t);
  // Its trigger area reacts to the player only: no other body makes a pair with it.
  static constexpr std::string_view kHeardTags[] = {"Player"};

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};

using AreaPeseguirController = EnemyWakeArea<Enemigo1Controller>;
using AreaPeseguirTiradorController = EnemyWakeArea<EnemigoTiradorController>;
extern template class EnemyWakeArea<Enemigo1Controller>;
extern template class EnemyWakeArea<EnemigoTiradorController>;
