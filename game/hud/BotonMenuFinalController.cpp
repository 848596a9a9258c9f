/*
 * Hands the button's action to the scene's GameControl, found anew at the time of the call; in a
 * scene that has none, the release changes no screen.
 */
#include "game/hud/BotonMenuFinalController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/GameControl.hpp"

void BotonMenuFinalController::describe(eng::TypeBuilder<BotonMenuFinalController>& t) {
  describeButton(t, "TocandoBotonVolverMenu", &BotonMenuFinalController::TocandoBotonVolverMenu,
                 "BotonVolverMenuTocado", &BotonMenuFinalController::BotonVolverMenuTocado);
}
ENGINE_REGISTER_TYPE(BotonMenuFinalController);

void BotonMenuFinalController::VolverMenu() {
  if (GameControl* gc = world().findByType<GameControl>()) gc->VolverMenu();
}
