/*
 * Fills the hint's own Text from the localized strings once, at start, so a later language change
 * does not reach it through this class.
 */
#include "game/hud/TutorialDash.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/LocalizationGame.hpp"

void TutorialDash::describe(eng::TypeBuilder<TutorialDash>& t) {
  t.contract([](const TutorialDash& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>()) report.fail(c.object(), "TutorialDash needs a Text");
  });
}
ENGINE_REGISTER_TYPE(TutorialDash);

void TutorialDash::onStart() {
  // Without a Text nothing is written.
  if (auto* text = object().getBehaviour<eng::Text>()) text->text = LocalizationGame::tutorialDash;
}
