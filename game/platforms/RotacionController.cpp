/*
 * Spins the object by adding spinSpeed times the step time to its local angle; at spinSpeed -50, a
 * 0.02 s step turns it by -1 degree.
 */
#include "game/platforms/RotacionController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"

void RotacionController::describe(eng::TypeBuilder<RotacionController>& t) {
  t.field("spinSpeed", &RotacionController::spinSpeed);
}
ENGINE_REGISTER_TYPE(RotacionController);

void RotacionController::onPhysicsStep() {
  object().setLocalRotation(object().localRotation() + static_cast<float>(spinSpeed) * time().deltaTime());
}
