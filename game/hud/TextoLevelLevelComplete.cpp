/*
 * Fills the world label once at start from GameControl's worldNumber, while the registered
 * contract reports an object that has no Text to write into.
 */
#include "game/hud/TextoLevelLevelComplete.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/GameControl.hpp"

#include <string>

void TextoLevelLevelComplete::describe(eng::TypeBuilder<TextoLevelLevelComplete>& t) {
  t.contract([](const TextoLevelLevelComplete& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>())
      report.fail(c.object(), "TextoLevelLevelComplete needs a Text");
  });
}
ENGINE_REGISTER_TYPE(TextoLevelLevelComplete);

void TextoLevelLevelComplete::onStart() {
  _textoLevel = object().getBehaviour<eng::Text>();
  eng::Text* text = _textoLevel.get();
  const GameControl* gc = world().findByType<GameControl>();
  // Both lookups are tested because the contract only reports a missing Text; it does not supply
  // one.
  if (text && gc) text->text = "WORLD " + std::to_string(gc->worldNumber);
}
