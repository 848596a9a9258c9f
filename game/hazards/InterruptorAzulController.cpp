#include "game/hazards/InterruptorAzulController.hpp"

#include "engine/core/world.hpp"

void InterruptorAzulController::describe(eng::TypeBuilder<InterruptorAzulController>& t) {
  describeCommon(t, kInterruptoresAzules);
  t.method("TocandoAzul", &InterruptorAzulController::TocandoAzul);
}
ENGINE_REGISTER_TYPE(InterruptorAzulController);

void InterruptorAzulController::TocandoAzul() {
  if (activado || activando) return;
  if (eng::Object* pista = world().findByName("TutorialInterruptorColor")) pista->setActive(false);
  empezarToque();
  startRoutine(ActivarAzules());
}

eng::Routine InterruptorAzulController::ActivarAzules() {
  return cambiarColores(kInterruptoresAzules, kPortalesRojos, kInterruptoresRojos, kPortalesAzules);
}
