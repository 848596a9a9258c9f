/*
 * Finds the enemy on the parent and the player at the start, then passes both to lookAtPlayer() at
 * each physics step.
 */
#include "game/hazards/CaraEnemigo1Controller.hpp"

#include "engine/core/world.hpp"
#include "game/hazards/Chase.hpp"
#include "game/hazards/Enemigo1Controller.hpp"
#include "game/hazards/TouchAreas.hpp"
#include "game/player/PlayerController.hpp"

void CaraEnemigo1Controller::describe(eng::TypeBuilder<CaraEnemigo1Controller>& t) {
  t.contract([](const CaraEnemigo1Controller& c, eng::ContractReport& r) {
    if (!onParent<Enemigo1Controller>(c.object()))
      r.fail(c.object(), "CaraEnemigo1Controller needs Enemigo1Controller on its parent");
  });
}
ENGINE_REGISTER_TYPE(CaraEnemigo1Controller);

void CaraEnemigo1Controller::onStart() {
  _enemigo = onParent<Enemigo1Controller>(object());
  _player = world().findByType<PlayerController>();
}

void CaraEnemigo1Controller::onPhysicsStep() {
  // The player is searched for again while the handle is empty; the enemy is looked up only in
  // onStart().
  if (!_player) _player = world().findByType<PlayerController>();
  const Enemigo1Controller* enemigo = _enemigo.get();
  // `parado` is read afresh each step, so the face reacts as soon as the enemy wakes; without an
  // enemy it stays still.
  if (enemigo) lookAtPlayer(object(), enemigo->parado, _player.get());
}
