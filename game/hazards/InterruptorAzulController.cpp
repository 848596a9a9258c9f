/*
 * Filters touches on a blue switch and starts the routine that swaps the colours.
 */
#include "game/hazards/InterruptorAzulController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

void InterruptorAzulController::describe(eng::TypeBuilder<InterruptorAzulController>& t) {
  describeCommon(t, kBlueSwitches);
  t.method("TocandoAzul", &InterruptorAzulController::TocandoAzul);
}
ENGINE_REGISTER_TYPE(InterruptorAzulController);

void InterruptorAzulController::TocandoAzul() {
  // Either flag drops the touch before a second routine can start.
  if (activado || activando) return;
  if (eng::Object* pista = world().findByName("TutorialInterruptorColor")) pista->setActive(false);
  startTouch();
  startRoutine(ActivarAzules());
}

eng::Routine InterruptorAzulController::ActivarAzules() {
  // Own switches, other portals, other switches, own portals: the red switch passes the mirror
  // image.
  return swapColours(kBlueSwitches, kRedPortals, kRedSwitches, kBluePortals);
}
