/*
 * Forwards the player's entry into the trigger to the red switch beside it; touchAreaContract
 * checks that layout.
 */
#include "game/hazards/InterruptorRojoColliderController.hpp"

#include "engine/core/registry.hpp"
#include "game/hazards/InterruptorRojoController.hpp"
#include "game/hazards/TouchAreas.hpp"

void InterruptorRojoColliderController::describe(eng::TypeBuilder<InterruptorRojoColliderController>& t) {
  t.contract([](const InterruptorRojoColliderController& c, eng::ContractReport& r) {
    touchAreaContract<InterruptorRojoController>(c.object(), r, "InterruptorRojoController");
  });
}
ENGINE_REGISTER_TYPE(InterruptorRojoColliderController);

void InterruptorRojoColliderController::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  // Repeated entries may all be passed on, since TocandoRojo ignores them while the switch is
  // active or changing.
  if (auto* interruptor = onFirstSibling<InterruptorRojoController>(object())) interruptor->TocandoRojo();
}
