#include "game/hazards/InterruptorAzulColliderController.hpp"

#include "game/hazards/InterruptorAzulController.hpp"
#include "game/hazards/Toques.hpp"

void InterruptorAzulColliderController::describe(eng::TypeBuilder<InterruptorAzulColliderController>& t) {
  t.contract([](const InterruptorAzulColliderController& c, eng::ContractReport& r) {
    contratoZona<InterruptorAzulController>(c.object(), r, "InterruptorAzulController");
  });
}
ENGINE_REGISTER_TYPE(InterruptorAzulColliderController);

void InterruptorAzulColliderController::onTriggerEnter(eng::Collider& other) {
  if (!esJugador(other)) return;
  if (auto* interruptor = enPrimerHermano<InterruptorAzulController>(object())) interruptor->TocandoAzul();
}
