#include "game/flow/CheckPause.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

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
// The player's freeze goes through its registered AsignarPausa, so that the flow does not depend
// on how the player is built.
void asignarPausa(eng::World& world, bool valor) {
  const eng::TypeInfo* type = eng::Registry::instance().find("PlayerController");
  if (!type) return;
  if (eng::Component* player = world.findByType(type->type))
    eng::Registry::call(*player, "AsignarPausa", valor);
}
}  // namespace

void CheckPause::PausarPlayer() { asignarPausa(world(), true); }
void CheckPause::RenaudarPlayer() { asignarPausa(world(), false); }
