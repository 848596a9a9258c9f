#include "game/menus/CreditosController.hpp"

#include "engine/core/object.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/TextoEn.hpp"

void CreditosController::describe(eng::TypeBuilder<CreditosController>& t) {
  t.contract([](const CreditosController& c, eng::ContractReport& report) {
    exigirTexto(report, c.object(), {2, 0}, "CreditosController", "\"A game by\"");
    exigirTexto(report, c.object(), {3}, "CreditosController", "the thanks to the composers");
  });
}
ENGINE_REGISTER_TYPE(CreditosController);

void CreditosController::onStart() {
  ponerTexto(object(), {2, 0}, LocalizationGame::textoCreditos1);
  ponerTexto(object(), {3}, LocalizationGame::textoCreditosMusica);
}
