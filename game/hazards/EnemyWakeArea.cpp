/*
 * Turns the player's first entry into a wake-up call for the enemy on the parent, then switches
 * the area's object off.
 */
#include "game/hazards/EnemyWakeArea.hpp"

#include "engine/core/registry.hpp"
#include "game/hazards/Enemigo1Controller.hpp"
#include "game/hazards/EnemigoTiradorController.hpp"
#include "game/hazards/TouchAreas.hpp"

template <class Enemy>
void EnemyWakeArea<Enemy>::describe(eng::TypeBuilder<EnemyWakeArea>& t) {
  t.contract([](const EnemyWakeArea& c, eng::ContractReport& r) {
    const auto* area = c.object().template getBehaviour<eng::Collider>();
    if (!area || !area->isTrigger())
      r.fail(c.object(), "a wake-up area needs a trigger collider on its object");
    if (!onParent<Enemy>(c.object()))
      r.fail(c.object(), c.type().name + " needs " + registeredName<Enemy>() + " on its parent");
  });
}

template <class Enemy>
void EnemyWakeArea<Enemy>::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  if (auto* enemigo = onParent<Enemy>(object())) enemigo->AsignarParado(false);
  // Runs even when no enemy was found, so the first touch by the player uses up the area either
  // way.
  object().setActive(false);
}

// The member bodies exist only in this source, so each enemy type the header names is instantiated
// here.
template class EnemyWakeArea<Enemigo1Controller>;
template class EnemyWakeArea<EnemigoTiradorController>;
ENGINE_REGISTER_TYPE(AreaPeseguirController);
ENGINE_REGISTER_TYPE(AreaPeseguirTiradorController);
