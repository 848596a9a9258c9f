/*
 * Fills the colour switch hint's own Text once, at start, with a string separate from the one of
 * the plain switch hint.
 */
#include "game/hud/TutorialInterruptoresColor.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/LocalizationGame.hpp"

void TutorialInterruptoresColor::describe(eng::TypeBuilder<TutorialInterruptoresColor>& t) {
  t.contract([](const TutorialInterruptoresColor& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>())
      report.fail(c.object(), "TutorialInterruptoresColor needs a Text");
  });
}
ENGINE_REGISTER_TYPE(TutorialInterruptoresColor);

void TutorialInterruptoresColor::onStart() {
  // An object without a Text is passed over here and reported by the contract.
  if (auto* text = object().getBehaviour<eng::Text>())
    text->text = LocalizationGame::tutorialInterruptorColor;
}
