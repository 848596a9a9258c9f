/*
 * Joins the roaming shooter's sleep state and the player's position, and lets lookAtPlayer() move
 * the face at each physics step.
 */
#include "game/hazards/CaraEnemigoTiradorController.hpp"

#include "engine/core/world.hpp"
#include "game/hazards/Chase.hpp"
#include "game/hazards/EnemigoTiradorController.hpp"
#include "game/hazards/TouchAreas.hpp"
#include "game/player/PlayerController.hpp"

void CaraEnemigoTiradorController::describe(eng::TypeBuilder<CaraEnemigoTiradorController>& t) {
  t.contract([](const CaraEnemigoTiradorController& c, eng::ContractReport& r) {
    if (!onParent<EnemigoTiradorController>(c.object()))
      r.fail(c.object(), "CaraEnemigoTiradorController needs EnemigoTiradorController on its parent");
  });
}
ENGINE_REGISTER_TYPE(CaraEnemigoTiradorController);

void CaraEnemigoTiradorController::onStart() {
  _enemigo = onParent<EnemigoTiradorController>(object());
  _player = world().findByType<PlayerController>();
}

void CaraEnemigoTiradorController::onPhysicsStep() {
  // A player that appears after onStart() is still picked up here, whereas an enemy missing at the
  // start is not searched for again.
  if (!_player) _player = world().findByType<PlayerController>();
  const EnemigoTiradorController* enemigo = _enemigo.get();
  // The handle gives null once the enemy is gone, and the face then keeps its last place.
  if (enemigo) lookAtPlayer(object(), enemigo->parado, _player.get());
}
