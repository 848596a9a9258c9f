/*
 * A shooter that does not chase: it fires in the direction its muzzle points and kills the player
 * on touch. onStart starts the firing with a fixed first delay, the physics step only calls
 * findPlayer, and mayFire and aimFrom supply the conditions and the direction.
 */
#include "game/hazards/EnemigoTiradorParedController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "game/hazards/TouchAreas.hpp"
#include "game/player/PlayerController.hpp"

void EnemigoTiradorParedController::describe(eng::TypeBuilder<EnemigoTiradorParedController>& t) {
  describeCommon(t);
  t.field("pausado", &EnemigoTiradorParedController::pausado)
      .method("AsignarPausado", &EnemigoTiradorParedController::AsignarPausado)
      .contract([](const EnemigoTiradorParedController& e, eng::ContractReport& r) {
        checkLayout(e, r);
        const auto* caja = e.object().getBehaviour<eng::BoxCollider>();
        if (!caja || !caja->isTrigger())
          r.fail(e.object(), "a wall shooter needs a BoxCollider trigger on its object");
      });
}
ENGINE_REGISTER_TYPE(EnemigoTiradorParedController);

void EnemigoTiradorParedController::onStart() { startFiring(kFirstCheckDelay); }

void EnemigoTiradorParedController::onPhysicsStep() { findPlayer(); }

void EnemigoTiradorParedController::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  findPlayer();
  if (PlayerController* jugador = _player.get()) jugador->AsignaMuerto(true);
  // Switching the box off keeps the same contact from calling the death again; nothing in this
  // class switches it back on.
  if (auto* caja = object().getBehaviour<eng::BoxCollider>()) caja->setEnabled(false);
}

bool EnemigoTiradorParedController::mayFire(const PlayerController& jugador) const {
  // Unlike playerInPlay, this does not ask whether the player is held, so only `pausado` stops the
  // firing during a live run.
  return !pausado && !jugador.DevuelveMuerto() && !jugador.DevuelveNivelCompletado();
}

eng::Vec2 EnemigoTiradorParedController::aimFrom(const eng::Object& boca, const PlayerController&) const {
  // The direction runs from the object through its muzzle, wherever the player is: an object at
  // (2, 1) with its muzzle at (2, 3) gives (0, 2), straight up. A muzzle placed exactly on the
  // object would give no direction.
  return boca.position().xy() - object().position().xy();
}
