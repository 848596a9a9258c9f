/*
 * Puts the localized title into the Text of child 1 once, at start, and has a contract that
 * reports a screen built without that child or Text.
 */
#include "game/hud/LevelCompleteController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/LocalizationGame.hpp"

void LevelCompleteController::describe(eng::TypeBuilder<LevelCompleteController>& t) {
  t.contract([](const LevelCompleteController& c, eng::ContractReport& report) {
    const eng::Object* title = c.object().child(1);
    if (!title || !title->getBehaviour<eng::Text>())
      report.fail(c.object(), "LevelCompleteController needs the title Text on child 1");
  });
}
ENGINE_REGISTER_TYPE(LevelCompleteController);

void LevelCompleteController::onStart() {
  // A missing child or Text is passed over quietly here; the contract above is what reports it.
  if (eng::Object* title = object().child(1))
    if (auto* text = title->getBehaviour<eng::Text>()) text->text = LocalizationGame::textoLevelComplete1;
}
