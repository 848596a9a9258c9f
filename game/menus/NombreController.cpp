/*
 * Puts the localized credit line into the Text of child 0 at start, and has the contract report a
 * scene where that Text is missing.
 */
#include "game/menus/NombreController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void NombreController::describe(eng::TypeBuilder<NombreController>& t) {
  t.contract([](const NombreController& c, eng::ContractReport& report) {
    requireText(report, c.object(), {0}, "NombreController", "\"Developed by\"");
  });
}
ENGINE_REGISTER_TYPE(NombreController);

void NombreController::onStart() { setText(object(), {0}, LocalizationGame::textoCreditos1_2); }
