/*
 * Fills the movement hint's own Text from the localized strings once, at start, and does nothing
 * more during play.
 */
#include "game/hud/TutorialMoverse.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/LocalizationGame.hpp"

void TutorialMoverse::describe(eng::TypeBuilder<TutorialMoverse>& t) {
  t.contract([](const TutorialMoverse& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>()) report.fail(c.object(), "TutorialMoverse needs a Text");
  });
}
ENGINE_REGISTER_TYPE(TutorialMoverse);

void TutorialMoverse::onStart() {
  // The Text is looked up on this object only, not on its children.
  if (auto* text = object().getBehaviour<eng::Text>()) text->text = LocalizationGame::tutorialMoverse;
}
