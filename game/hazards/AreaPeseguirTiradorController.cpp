/*
 * Wakes the EnemigoTiradorController on the parent when the player enters the trigger; the
 * contract checks the trigger collider and the parent that this relies on.
 */
#include "game/hazards/AreaPeseguirTiradorController.hpp"

#include "game/hazards/EnemigoTiradorController.hpp"
#include "game/hazards/TouchAreas.hpp"

void AreaPeseguirTiradorController::describe(eng::TypeBuilder<AreaPeseguirTiradorController>& t) {
  t.contract([](const AreaPeseguirTiradorController& c, eng::ContractReport& r) {
    const auto* area = c.object().getBehaviour<eng::Collider>();
    if (!area || !area->isTrigger())
      r.fail(c.object(), "a wake-up area needs a trigger collider on its object");
    if (!onParent<EnemigoTiradorController>(c.object()))
      r.fail(c.object(), "AreaPeseguirTiradorController needs EnemigoTiradorController on its parent");
  });
}
ENGINE_REGISTER_TYPE(AreaPeseguirTiradorController);

void AreaPeseguirTiradorController::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  // A missing enemy is skipped here, since the contract is what reports it; the area is still used
  // up by this entry.
  if (auto* enemigo = onParent<EnemigoTiradorController>(object())) enemigo->AsignarParado(false);
  object().setActive(false);
}
