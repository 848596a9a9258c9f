/*
 * Combines the shared chase with the firing of Shooter. onStart starts the firing and picks the
 * chase target, and each physics step calls findPlayer before chaseStep reads `_player`. mayFire
 * and aimFrom supply this enemy's own conditions and direction for a shot.
 */
#include "game/hazards/EnemigoTiradorController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "game/hazards/Chase.hpp"
#include "game/hazards/EnemyFace.hpp"
#include "game/hazards/EnemyWakeArea.hpp"
#include "game/player/PlayerController.hpp"

void EnemigoTiradorController::describe(eng::TypeBuilder<EnemigoTiradorController>& t) {
  describeCommon(t);
  t.field("parado", &EnemigoTiradorController::parado)
      .field("speed", &EnemigoTiradorController::speed)
      .field("stopDistance", &EnemigoTiradorController::stopDistance)
      .field("disparoPredecirPosPlayer", &EnemigoTiradorController::disparoPredecirPosPlayer)
      .method("AsignarParado", &EnemigoTiradorController::AsignarParado)
      .contract([](const EnemigoTiradorController& e, eng::ContractReport& r) {
        checkLayout(e, r);
        chaserContract<CaraEnemigoTiradorController, AreaPeseguirTiradorController>(e.object(), e.parado, r);
      });
}
ENGINE_REGISTER_TYPE(EnemigoTiradorController);

void EnemigoTiradorController::onStart() {
  startFiring(cadenciaDisparo);
  if (const PlayerController* p = _player.get()) target = p->object().child(0);
}

void EnemigoTiradorController::onPhysicsStep() {
  findPlayer();
  chaseStep(object(), parado, _player.get(), target.get(), speed, stopDistance, time().fixedDeltaTime());
}

bool EnemigoTiradorController::mayFire(const PlayerController& jugador) const {
  // The same two conditions hold back the chase in chaseStep, so the enemy shoots only in a state
  // in which it may also move.
  return !parado && playerInPlay(&jugador);
}

// The result is an offset whose length is the distance, not a unit vector. With prediction on, a
// player at (4, 0) moving at (2, 0) and a muzzle at (0, 3) give (6, -3); without it, or without a
// Body, (4, -3).
eng::Vec2 EnemigoTiradorController::aimFrom(const eng::Object& boca, const PlayerController& jugador) const {
  eng::Vec2 hacia = jugador.object().position().xy();
  if (disparoPredecirPosPlayer)
    if (const auto* body = jugador.object().getBehaviour<eng::Body>()) hacia += body->velocity();
  return hacia - boca.position().xy();
}
