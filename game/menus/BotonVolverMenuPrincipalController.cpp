/*
 * Returns from the options screen to the main menu, by the button's own release or by the back
 * event polled each frame, both ending in actuar.
 */
#include "game/menus/BotonVolverMenuPrincipalController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

void BotonVolverMenuPrincipalController::describe(eng::TypeBuilder<BotonVolverMenuPrincipalController>& t) {
  describeButton(t, "TocandoBotonVolverMenuPrincipal",
                 &BotonVolverMenuPrincipalController::TocandoBotonVolverMenuPrincipal,
                 "BotonMenuPrincipalTocado", &BotonVolverMenuPrincipalController::BotonMenuPrincipalTocado);
}
ENGINE_REGISTER_TYPE(BotonVolverMenuPrincipalController);

void BotonVolverMenuPrincipalController::onFrame() {
  BotonController::onFrame();
  if (!world().appEvents().back || bloqueado || botonTocado) return;
  // Marked before acting, so a back event in a later frame fails the test above.
  botonTocado = true;
  actuar();
}
