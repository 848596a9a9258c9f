/*
 * Forwards the player's entry into the trigger to the blue switch beside it; touchAreaContract
 * checks that layout.
 */
#include "game/hazards/InterruptorAzulColliderController.hpp"

#include "engine/core/registry.hpp"
#include "game/hazards/InterruptorAzulController.hpp"
#include "game/hazards/TouchAreas.hpp"

void InterruptorAzulColliderController::describe(eng::TypeBuilder<InterruptorAzulColliderController>& t) {
  t.contract([](const InterruptorAzulColliderController& c, eng::ContractReport& r) {
    touchAreaContract<InterruptorAzulController>(c.object(), r, "InterruptorAzulController");
  });
}
ENGINE_REGISTER_TYPE(InterruptorAzulColliderController);

void InterruptorAzulColliderController::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  // The area keeps no state: TocandoAzul itself drops touches that come too early, and without a
  // switch nothing happens.
  if (auto* interruptor = onFirstSibling<InterruptorAzulController>(object())) interruptor->TocandoAzul();
}
