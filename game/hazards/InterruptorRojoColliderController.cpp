#include "game/hazards/InterruptorRojoColliderController.hpp"

#include "game/hazards/InterruptorRojoController.hpp"
#include "game/hazards/Toques.hpp"

void InterruptorRojoColliderController::describe(eng::TypeBuilder<InterruptorRojoColliderController>& t) {
  t.contract([](const InterruptorRojoColliderController& c, eng::ContractReport& r) {
    contratoZona<InterruptorRojoController>(c.object(), r, "InterruptorRojoController");
  });
}
ENGINE_REGISTER_TYPE(InterruptorRojoColliderController);

void InterruptorRojoColliderController::onTriggerEnter(eng::Collider& other) {
  if (!esJugador(other)) return;
  if (auto* interruptor = enPrimerHermano<InterruptorRojoController>(object())) interruptor->TocandoRojo();
}
