/*
 * Writes the localized pause title once at start, after a contract check that the Text is there.
 */
#include "game/hud/TextoPausadoController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void TextoPausadoController::describe(eng::TypeBuilder<TextoPausadoController>& t) {
  t.contract([](const TextoPausadoController& c, eng::ContractReport& report) {
    // The empty path must match the one used in onStart, or the check would cover a different
    // object.
    requireText(report, c.object(), {}, "TextoPausadoController", "the title");
  });
}
ENGINE_REGISTER_TYPE(TextoPausadoController);

void TextoPausadoController::onStart() { setText(object(), {}, LocalizationGame::textoPausado); }
