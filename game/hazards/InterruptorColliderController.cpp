#include "game/hazards/InterruptorColliderController.hpp"

#include "game/hazards/InterruptorController.hpp"
#include "game/hazards/Toques.hpp"

void InterruptorColliderController::describe(eng::TypeBuilder<InterruptorColliderController>& t) {
  t.contract([](const InterruptorColliderController& c, eng::ContractReport& r) {
    contratoZona<InterruptorController>(c.object(), r, "InterruptorController");
  });
}
ENGINE_REGISTER_TYPE(InterruptorColliderController);

void InterruptorColliderController::onTriggerEnter(eng::Collider& other) {
  if (!esJugador(other)) return;
  if (auto* interruptor = enPrimerHermano<InterruptorController>(object())) interruptor->CompruebaGirar();
}
