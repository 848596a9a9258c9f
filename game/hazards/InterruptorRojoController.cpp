#include "game/hazards/InterruptorRojoController.hpp"

#include "engine/core/world.hpp"

void InterruptorRojoController::describe(eng::TypeBuilder<InterruptorRojoController>& t) {
  describeCommon(t, kInterruptoresRojos);
  t.method("TocandoRojo", &InterruptorRojoController::TocandoRojo);
}
ENGINE_REGISTER_TYPE(InterruptorRojoController);

void InterruptorRojoController::TocandoRojo() {
  if (activado || activando) return;
  empezarToque();
  startRoutine(ActivarRojos());
}

eng::Routine InterruptorRojoController::ActivarRojos() {
  return cambiarColores(kInterruptoresRojos, kPortalesAzules, kInterruptoresAzules, kPortalesRojos);
}
