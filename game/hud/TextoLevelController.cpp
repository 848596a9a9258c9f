/*
 * Writes the part number and the number of parts, both read from GameControl, into its own Text
 * once, at start.
 */
#include "game/hud/TextoLevelController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/GameControl.hpp"

#include <string>

void TextoLevelController::describe(eng::TypeBuilder<TextoLevelController>& t) {
  t.contract([](const TextoLevelController& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>()) report.fail(c.object(), "TextoLevelController needs a Text");
  });
}
ENGINE_REGISTER_TYPE(TextoLevelController);

void TextoLevelController::onStart() {
  _text = object().getBehaviour<eng::Text>();
  eng::Text* text = _text.get();
  // The label is not refreshed afterwards, so both numbers must be set before this runs; part 1 of
  // 3 gives "1/3".
  if (const GameControl* gc = world().findByType<GameControl>(); gc && text)
    text->text = std::to_string(gc->parte) + "/" + std::to_string(gc->numeroPartes);
}
