#include "game/hud/MensajeFinalController.hpp"

#include "engine/core/object.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/TextoEn.hpp"

void MensajeFinalController::describe(eng::TypeBuilder<MensajeFinalController>& t) {
  t.contract([](const MensajeFinalController& c, eng::ContractReport& report) {
    exigirTexto(report, c.object(), {1, 0}, "MensajeFinalController", "the first line");
    exigirTexto(report, c.object(), {1, 1}, "MensajeFinalController", "the second line");
  });
}
ENGINE_REGISTER_TYPE(MensajeFinalController);

void MensajeFinalController::onStart() {
  ponerTexto(object(), {1, 0}, LocalizationGame::mensajeFinal1);
  ponerTexto(object(), {1, 1}, LocalizationGame::mensajeFinal2);
}
