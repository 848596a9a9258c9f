/*
 * Registers the credits button and shows the credits overlay, which is looked up by name at each
 * tap rather than held as a reference.
 */
#include "game/menus/BotonOpcionesCreditosController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

void BotonOpcionesCreditosController::describe(eng::TypeBuilder<BotonOpcionesCreditosController>& t) {
  t.method("TocandoBotonCreditos", &BotonOpcionesCreditosController::TocandoBotonCreditos)
      .method("BotonCreditosTocado", &BotonOpcionesCreditosController::BotonCreditosTocado)
      .method("Bloquear", &BotonOpcionesCreditosController::Bloquear)
      .contract([](const BotonOpcionesCreditosController& b, eng::ContractReport& report) {
        b.comprobarForma(report, "TocandoBotonCreditos", "BotonCreditosTocado");
      });
}
ENGINE_REGISTER_TYPE(BotonOpcionesCreditosController);

eng::Routine BotonOpcionesCreditosController::IniciarCreditos() {
  // A missing canvas or child is skipped silently, so the tap then shows less or nothing. Children
  // from index 2 on keep their state.
  if (eng::Object* creditos = world().findByName("CanvasCreditos"))
    for (std::size_t i = 0; i < 2; ++i)
      if (eng::Object* c = creditos->child(i)) c->setActive(true);
  co_await eng::WaitFrame{};
}
