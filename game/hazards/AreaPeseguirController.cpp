/*
 * Wakes the Enemigo1Controller on the parent when the player enters the trigger, then switches
 * itself off; the contract checks for the trigger collider and the parent that this relies on.
 */
#include "game/hazards/AreaPeseguirController.hpp"

#include "game/hazards/Enemigo1Controller.hpp"
#include "game/hazards/TouchAreas.hpp"

void AreaPeseguirController::describe(eng::TypeBuilder<AreaPeseguirController>& t) {
  t.contract([](const AreaPeseguirController& c, eng::ContractReport& r) {
    const auto* area = c.object().getBehaviour<eng::Collider>();
    if (!area || !area->isTrigger())
      r.fail(c.object(), "a wake-up area needs a trigger collider on its object");
    if (!onParent<Enemigo1Controller>(c.object()))
      r.fail(c.object(), "AreaPeseguirController needs Enemigo1Controller on its parent");
  });
}
ENGINE_REGISTER_TYPE(AreaPeseguirController);

void AreaPeseguirController::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  if (auto* enemigo = onParent<Enemigo1Controller>(object())) enemigo->AsignarParado(false);
  // The area goes inactive even when no enemy was found, so one entry by the player uses it up.
  object().setActive(false);
}
