#include "game/hud/TextoLevelController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/Lookup.hpp"

#include <string>

void TextoLevelController::describe(eng::TypeBuilder<TextoLevelController>& t) {
  t.contract([](const TextoLevelController& c, eng::ContractReport& report) {
    if (!lookup::componentOf(c.object(), "Text"))
      report.fail(c.object(), "TextoLevelController needs a Text");
  });
}
ENGINE_REGISTER_TYPE(TextoLevelController);

void TextoLevelController::onStart() {
  _text = &object();
  if (const GameControl* gc = world().findByType<GameControl>())
    lookup::setText(object(), std::to_string(gc->parte) + "/" + std::to_string(gc->numeroPartes));
}
