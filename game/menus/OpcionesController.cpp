/*
 * Fills three labels of the options screen from the localized strings at start. The paths in
 * describe and onStart have to stay the same, or the check would pass while a label is left
 * unfilled.
 */
#include "game/menus/OpcionesController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void OpcionesController::describe(eng::TypeBuilder<OpcionesController>& t) {
  t.contract([](const OpcionesController& c, eng::ContractReport& report) {
    requireText(report, c.object(), {0, 0}, "OpcionesController", "\"A game by\"");
    requireText(report, c.object(), {2, 0, 1}, "OpcionesController", "\"Developer\"");
    requireText(report, c.object(), {3, 0, 0}, "OpcionesController", "\"Special Thanks\"");
  });
}
ENGINE_REGISTER_TYPE(OpcionesController);

void OpcionesController::onStart() {
  setText(object(), {0, 0}, LocalizationGame::textoCreditos1);
  // The path is read from the outside in: child 2, then its child 0, then that one's child 1.
  setText(object(), {2, 0, 1}, LocalizationGame::textoOpcionesDeveloper);
  setText(object(), {3, 0, 0}, LocalizationGame::textoOpcionesThanks);
}
