/*
 * Fills two credits labels from the localized strings at start, using the same child paths that
 * the contract in describe checks.
 */
#include "game/menus/CreditosController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void CreditosController::describe(eng::TypeBuilder<CreditosController>& t) {
  t.contract([](const CreditosController& c, eng::ContractReport& report) {
    requireText(report, c.object(), {2, 0}, "CreditosController", "\"A game by\"");
    requireText(report, c.object(), {3}, "CreditosController", "the thanks to the composers");
  });
}
ENGINE_REGISTER_TYPE(CreditosController);

// The results of setText are ignored: if one label is missing, the other is still filled.
void CreditosController::onStart() {
  setText(object(), {2, 0}, LocalizationGame::textoCreditos1);
  setText(object(), {3}, LocalizationGame::textoCreditosMusica);
}
