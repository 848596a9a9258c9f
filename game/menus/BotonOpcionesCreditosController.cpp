/*
 * Opens the credits overlay by activating the same two children that the overlay's close button
 * deactivates.
 */
#include "game/menus/BotonOpcionesCreditosController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

void BotonOpcionesCreditosController::describe(eng::TypeBuilder<BotonOpcionesCreditosController>& t) {
  describeButton(t, "TocandoBotonCreditos", &BotonOpcionesCreditosController::TocandoBotonCreditos,
                 "BotonCreditosTocado", &BotonOpcionesCreditosController::BotonCreditosTocado, Lock::Outside);
}
ENGINE_REGISTER_TYPE(BotonOpcionesCreditosController);

eng::Routine BotonOpcionesCreditosController::IniciarCreditos() {
  // The canvas itself is not activated here, only its children, and a missing canvas or child is
  // passed over without a report.
  if (eng::Object* creditos = world().findByName("CanvasCreditos"))
    for (std::size_t i = 0; i < 2; ++i)
      if (eng::Object* c = creditos->child(i)) c->setActive(true);
  co_await eng::WaitFrame{};
}
