/*
 * Exposes the button's press and release by name and carries out its action by handing the level
 * over to DejarNivel.
 */
#include "game/hud/BotonMenuController.hpp"

#include "engine/core/world.hpp"
#include "game/hud/DejarNivel.hpp"

void BotonMenuController::describe(eng::TypeBuilder<BotonMenuController>& t) {
  t.method("TocandoBotonVolverMenu", &BotonMenuController::TocandoBotonVolverMenu)
      .method("BotonVolverMenuTocado", &BotonMenuController::BotonVolverMenuTocado)
      .contract([](const BotonMenuController& b, eng::ContractReport& report) {
        // These names repeat the ones registered above, so a rename must change both.
        b.comprobarForma(report, "TocandoBotonVolverMenu", "BotonVolverMenuTocado");
      });
}
ENGINE_REGISTER_TYPE(BotonMenuController);

void BotonMenuController::VolverMenu() { DejarNivel(world(), DestinoNivel::Menu); }
