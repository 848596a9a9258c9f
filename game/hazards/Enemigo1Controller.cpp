/*
 * Feeds the chasing enemy's settings to the chase code it shares with the roaming shooter. onStart
 * stores the player and its child 0, and each physics step passes both to chaseStep with the
 * current `parado`, so waking the enemy takes effect at its next step.
 */
#include "game/hazards/Enemigo1Controller.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hazards/Chase.hpp"
#include "game/hazards/EnemyFace.hpp"
#include "game/hazards/EnemyWakeArea.hpp"
#include "game/player/PlayerController.hpp"

void Enemigo1Controller::describe(eng::TypeBuilder<Enemigo1Controller>& t) {
  t.field("parado", &Enemigo1Controller::parado)
      .field("speed", &Enemigo1Controller::speed)
      .field("stopDistance", &Enemigo1Controller::stopDistance)
      .method("AsignarParado", &Enemigo1Controller::AsignarParado)
      .contract([](const Enemigo1Controller& e, eng::ContractReport& r) {
        chaserContract<CaraEnemigo1Controller, AreaPeseguirController>(e.object(), e.parado, r);
      });
}
ENGINE_REGISTER_TYPE(Enemigo1Controller);

void Enemigo1Controller::onStart() {
  // The player is searched for only here; if there is none, `_player` stays empty and chaseStep
  // keeps the enemy still.
  if (PlayerController* p = world().findByType<PlayerController>()) {
    _player = p;
    target = p->object().child(0);
  }
}

void Enemigo1Controller::onPhysicsStep() {
  chaseStep(object(), parado, _player.get(), target.get(), speed, stopDistance, time().fixedDeltaTime());
}
