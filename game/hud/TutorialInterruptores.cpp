/*
 * Fills the switch hint's own Text from the localized strings once, at start, and has a contract
 * that reports an object lacking that Text.
 */
#include "game/hud/TutorialInterruptores.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/LocalizationGame.hpp"

void TutorialInterruptores::describe(eng::TypeBuilder<TutorialInterruptores>& t) {
  t.contract([](const TutorialInterruptores& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>()) report.fail(c.object(), "TutorialInterruptores needs a Text");
  });
}
ENGINE_REGISTER_TYPE(TutorialInterruptores);

void TutorialInterruptores::onStart() {
  // The string is read at this moment, so the language must be settled before.
  if (auto* text = object().getBehaviour<eng::Text>()) text->text = LocalizationGame::tutorialInterruptor;
}
