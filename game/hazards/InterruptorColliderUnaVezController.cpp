#include "game/hazards/InterruptorColliderUnaVezController.hpp"

#include "game/hazards/InterruptorUnaVezController.hpp"
#include "game/hazards/Toques.hpp"

void InterruptorColliderUnaVezController::describe(eng::TypeBuilder<InterruptorColliderUnaVezController>& t) {
  t.contract([](const InterruptorColliderUnaVezController& c, eng::ContractReport& r) {
    contratoZona<InterruptorUnaVezController>(c.object(), r, "InterruptorUnaVezController");
  });
}
ENGINE_REGISTER_TYPE(InterruptorColliderUnaVezController);

void InterruptorColliderUnaVezController::onTriggerEnter(eng::Collider& other) {
  if (!esJugador(other)) return;
  if (auto* interruptor = enPrimerHermano<InterruptorUnaVezController>(object()))
    interruptor->CompruebaGirar();
}
