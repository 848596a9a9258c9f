/*
 * Fires the door group on request, as often as `disponible` allows.
 */
#include "game/hazards/InterruptorController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hazards/InterruptorColliderController.hpp"

void InterruptorController::describe(eng::TypeBuilder<InterruptorController>& t) {
  describeCommon(
      t, [](const eng::Object& o) { return o.getBehaviour<InterruptorColliderController>() != nullptr; });
}
ENGINE_REGISTER_TYPE(InterruptorController);

void InterruptorController::CompruebaGirar() {
  if (!disponible) return;
  // Looked up by name at each firing, so a level without the hint simply skips this step.
  if (eng::Object* pista = world().findByName("TutorialInterruptor")) pista->setActive(false);
  turnDoors();
}
