/*
 * Stops and restarts game time through the world's time scale, and holds or frees the player by
 * passing a flag to its PlayerController. The two switches are independent: holding the player
 * changes neither the time scale nor juegoPausado.
 */
#include "game/flow/CheckPause.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/player/PlayerController.hpp"

eng::ObjectRef CheckPause::_instance;

void CheckPause::describe(eng::TypeBuilder<CheckPause>& t) {
  t.field("juegoPausado", &CheckPause::juegoPausado)
      .method("PausarJuego", &CheckPause::PausarJuego)
      .method("RenaudarJuego", &CheckPause::RenaudarJuego)
      .method("PausarPlayer", &CheckPause::PausarPlayer)
      .method("RenaudarPlayer", &CheckPause::RenaudarPlayer);
}
ENGINE_REGISTER_TYPE(CheckPause);

CheckPause* CheckPause::instance() {
  eng::Object* o = _instance.get();
  return o ? o->getBehaviour<CheckPause>() : nullptr;
}

void CheckPause::onCreate() { _instance = &object(); }

void CheckPause::PausarJuego() {
  world().time().setTimeScale(0);
  juegoPausado = true;
}

void CheckPause::RenaudarJuego() {
  world().time().setTimeScale(1);
  juegoPausado = false;
}

namespace {
// Looks the player up at each call, so no reference has to stay valid across scene loads; without
// a player the call does nothing.
void setPaused(eng::World& world, bool valor) {
  if (PlayerController* player = world.findByType<PlayerController>()) player->AsignarPausa(valor);
}
}  // namespace

void CheckPause::PausarPlayer() { setPaused(world(), true); }
void CheckPause::RenaudarPlayer() { setPaused(world(), false); }
