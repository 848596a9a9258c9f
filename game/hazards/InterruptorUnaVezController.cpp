/*
 * Fires the door group once, then takes the switch's children and its touch area out of play.
 */
#include "game/hazards/InterruptorUnaVezController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/hazards/InterruptorColliderUnaVezController.hpp"

void InterruptorUnaVezController::describe(eng::TypeBuilder<InterruptorUnaVezController>& t) {
  describeCommon(t, [](const eng::Object& o) {
    return o.getBehaviour<InterruptorColliderUnaVezController>() != nullptr;
  });
}
ENGINE_REGISTER_TYPE(InterruptorUnaVezController);

void InterruptorUnaVezController::CompruebaGirar() {
  if (!disponible) return;
  turnDoors();
  for (eng::Object* hijo : object().children()) hijo->setActive(false);
  // The area is a sibling of the switch, not its child, so the loop above does not reach it.
  if (eng::Object* conjunto = object().parent())
    if (eng::Object* zona = conjunto->child(1)) zona->setActive(false);
}
