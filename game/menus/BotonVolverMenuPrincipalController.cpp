/*
 * Registers the back button and adds the back key as a second way to fire it.
 */
#include "game/menus/BotonVolverMenuPrincipalController.hpp"

#include "engine/core/world.hpp"

void BotonVolverMenuPrincipalController::describe(eng::TypeBuilder<BotonVolverMenuPrincipalController>& t) {
  t.method("TocandoBotonVolverMenuPrincipal",
           &BotonVolverMenuPrincipalController::TocandoBotonVolverMenuPrincipal)
      .method("BotonMenuPrincipalTocado", &BotonVolverMenuPrincipalController::BotonMenuPrincipalTocado)
      .contract([](const BotonVolverMenuPrincipalController& b, eng::ContractReport& report) {
        b.comprobarForma(report, "TocandoBotonVolverMenuPrincipal", "BotonMenuPrincipalTocado");
      });
}
ENGINE_REGISTER_TYPE(BotonVolverMenuPrincipalController);

void BotonVolverMenuPrincipalController::onFrame() {
  BotonController::onFrame();
  // The key bypasses pulsar and soltar, so it gives no shrink, sound or hit test. The locks that
  // soltar would check and set are therefore handled here, which keeps key and tap from both
  // loading the scene.
  if (!world().appEvents().back || bloqueado || botonTocado) return;
  botonTocado = true;
  actuar();
}
