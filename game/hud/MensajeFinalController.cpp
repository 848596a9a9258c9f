/*
 * Checks and fills the same two child paths, so a change to the box's layout has to be made in
 * both describe and onStart.
 */
#include "game/hud/MensajeFinalController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void MensajeFinalController::describe(eng::TypeBuilder<MensajeFinalController>& t) {
  t.contract([](const MensajeFinalController& c, eng::ContractReport& report) {
    // The list is a path of child indices: child 1 of the object, then its child 0.
    requireText(report, c.object(), {1, 0}, "MensajeFinalController", "the first line");
    requireText(report, c.object(), {1, 1}, "MensajeFinalController", "the second line");
  });
}
ENGINE_REGISTER_TYPE(MensajeFinalController);

void MensajeFinalController::onStart() {
  setText(object(), {1, 0}, LocalizationGame::mensajeFinal1);
  setText(object(), {1, 1}, LocalizationGame::mensajeFinal2);
}
