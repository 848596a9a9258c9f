/*
 * Turns its object a little in each physics step, but only while a player is found that is neither
 * dead, done nor paused.
 */
#include "game/platforms/PlataformaRotatoriaGrande.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/player/PlayerController.hpp"

void PlataformaRotatoriaGrande::describe(eng::TypeBuilder<PlataformaRotatoriaGrande>& t) {
  t.field("spinSpeed", &PlataformaRotatoriaGrande::spinSpeed);
}
ENGINE_REGISTER_TYPE(PlataformaRotatoriaGrande);

void PlataformaRotatoriaGrande::onPhysicsStep() {
  const auto* player = jugador.get(world());
  if (!player || player->DevuelveMuerto() || player->DevuelveNivelCompletado() || player->DevuelvePausado())
    return;
  // Scaled by the step time, so the speed does not depend on the step rate: 90 degrees per second
  // over 0.02 s adds 1.8 degrees.
  object().setLocalRotation(object().localRotation() + static_cast<float>(spinSpeed) * time().deltaTime());
}
