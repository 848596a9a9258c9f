/*
 * Forwards the player's entry to the one-shot door switch beside it, a layout touchAreaContract
 * checks.
 */
#include "game/hazards/InterruptorColliderUnaVezController.hpp"

#include "engine/core/registry.hpp"
#include "game/hazards/InterruptorUnaVezController.hpp"
#include "game/hazards/TouchAreas.hpp"

void InterruptorColliderUnaVezController::describe(eng::TypeBuilder<InterruptorColliderUnaVezController>& t) {
  t.contract([](const InterruptorColliderUnaVezController& c, eng::ContractReport& r) {
    touchAreaContract<InterruptorUnaVezController>(c.object(), r, "InterruptorUnaVezController");
  });
}
ENGINE_REGISTER_TYPE(InterruptorColliderUnaVezController);

void InterruptorColliderUnaVezController::onTriggerEnter(eng::Collider& other) {
  if (!isPlayer(other)) return;
  // Nothing here limits the touch to one: after firing, the switch deactivates child 1 of the
  // assembly, the place of this area.
  if (auto* interruptor = onFirstSibling<InterruptorUnaVezController>(object()))
    interruptor->CompruebaGirar();
}
