/*
 * Passes the button's action on to DejarNivel with the Menu target, while describe hands the press
 * and release methods to describeButton under their names.
 */
#include "game/hud/BotonMenuController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hud/DejarNivel.hpp"

void BotonMenuController::describe(eng::TypeBuilder<BotonMenuController>& t) {
  describeButton(t, "TocandoBotonVolverMenu", &BotonMenuController::TocandoBotonVolverMenu,
                 "BotonVolverMenuTocado", &BotonMenuController::BotonVolverMenuTocado);
}
ENGINE_REGISTER_TYPE(BotonMenuController);

void BotonMenuController::VolverMenu() { DejarNivel(world(), DestinoNivel::Menu); }
