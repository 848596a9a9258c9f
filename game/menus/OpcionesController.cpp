#include "game/menus/OpcionesController.hpp"

#include "engine/core/object.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/TextoEn.hpp"

void OpcionesController::describe(eng::TypeBuilder<OpcionesController>& t) {
  t.contract([](const OpcionesController& c, eng::ContractReport& report) {
    exigirTexto(report, c.object(), {0, 0}, "OpcionesController", "\"A game by\"");
    exigirTexto(report, c.object(), {2, 0, 1}, "OpcionesController", "\"Developer\"");
    exigirTexto(report, c.object(), {3, 0, 0}, "OpcionesController", "\"Special Thanks\"");
  });
}
ENGINE_REGISTER_TYPE(OpcionesController);

void OpcionesController::onStart() {
  ponerTexto(object(), {0, 0}, LocalizationGame::textoCreditos1);
  ponerTexto(object(), {2, 0, 1}, LocalizationGame::textoOpcionesDeveloper);
  ponerTexto(object(), {3, 0, 0}, LocalizationGame::textoOpcionesThanks);
}
