/*
 * Exposes the button's press and release by name and passes its action on to the GameControl found
 * in the world.
 */
#include "game/hud/BotonMenuFinalController.hpp"

#include "engine/core/world.hpp"
#include "game/flow/GameControl.hpp"

void BotonMenuFinalController::describe(eng::TypeBuilder<BotonMenuFinalController>& t) {
  t.method("TocandoBotonVolverMenu", &BotonMenuFinalController::TocandoBotonVolverMenu)
      .method("BotonVolverMenuTocado", &BotonMenuFinalController::BotonVolverMenuTocado)
      .contract([](const BotonMenuFinalController& b, eng::ContractReport& report) {
        b.comprobarForma(report, "TocandoBotonVolverMenu", "BotonVolverMenuTocado");
      });
}
ENGINE_REGISTER_TYPE(BotonMenuFinalController);

void BotonMenuFinalController::VolverMenu() {
  // Looked up at the moment of use; without a GameControl the action does nothing.
  if (GameControl* gc = world().findByType<GameControl>()) gc->VolverMenu();
}
