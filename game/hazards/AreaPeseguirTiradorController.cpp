#include "game/hazards/AreaPeseguirTiradorController.hpp"

#include "game/hazards/EnemigoTiradorController.hpp"
#include "game/hazards/Toques.hpp"

void AreaPeseguirTiradorController::describe(eng::TypeBuilder<AreaPeseguirTiradorController>& t) {
  t.contract([](const AreaPeseguirTiradorController& c, eng::ContractReport& r) {
    const auto* area = c.object().getBehaviour<eng::Collider>();
    if (!area || !area->isTrigger())
      r.fail(c.object(), "a wake-up area needs a trigger collider on its object");
    if (!enPadre<EnemigoTiradorController>(c.object()))
      r.fail(c.object(), "AreaPeseguirTiradorController needs EnemigoTiradorController on its parent");
  });
}
ENGINE_REGISTER_TYPE(AreaPeseguirTiradorController);

void AreaPeseguirTiradorController::onTriggerEnter(eng::Collider& other) {
  if (!esJugador(other)) return;
  if (auto* enemigo = enPadre<EnemigoTiradorController>(object())) enemigo->AsignarParado(false);
  object().setActive(false);
}
