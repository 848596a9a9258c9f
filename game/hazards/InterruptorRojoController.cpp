/*
 * Filters touches on a red switch and starts the routine that swaps the colours.
 */
#include "game/hazards/InterruptorRojoController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

void InterruptorRojoController::describe(eng::TypeBuilder<InterruptorRojoController>& t) {
  describeCommon(t, kRedSwitches);
  t.method("TocandoRojo", &InterruptorRojoController::TocandoRojo);
}
ENGINE_REGISTER_TYPE(InterruptorRojoController);

void InterruptorRojoController::TocandoRojo() {
  // Tested before startTouch, so a refused touch changes nothing and starts no routine.
  if (activado || activando) return;
  startTouch();
  startRoutine(ActivarRojos());
}

eng::Routine InterruptorRojoController::ActivarRojos() {
  return swapColours(kRedSwitches, kBluePortals, kBlueSwitches, kRedPortals);
}
