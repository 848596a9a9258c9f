/*
 * Forwards each entry of the player to the repeatable door switch beside it, a layout
 * touchAreaContract checks.
 */
#include "game/hazards/InterruptorColliderController.hpp"

#include "engine/core/registry.hpp"
#include "game/hazards/InterruptorController.hpp"
#include "game/hazards/TouchAreas.hpp"

void InterruptorColliderController::describe(eng::TypeBuilder<InterruptorColliderController>& t) {
  t.contract([](const InterruptorColliderController& c, eng::ContractReport& r) {
    touchAreaContract<InterruptorController>(c.object(), r, "InterruptorController");
  });
}
ENGINE_REGISTER_TYPE(InterruptorColliderController);

void InterruptorColliderController::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  // Whether the doors turn is decided in CompruebaGirar, which returns at once while the switch is
  // not available.
  if (auto* interruptor = onFirstSibling<InterruptorController>(object())) interruptor->CompruebaGirar();
}
