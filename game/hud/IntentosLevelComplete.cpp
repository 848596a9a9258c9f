/*
 * Writes the attempt count held by DataManager into the Text of its own object once, at start, so
 * a later change of the count does not reach the label through this class.
 */
#include "game/hud/IntentosLevelComplete.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/DataManager.hpp"

#include <string>

void IntentosLevelComplete::describe(eng::TypeBuilder<IntentosLevelComplete>& t) {
  t.contract([](const IntentosLevelComplete& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>()) report.fail(c.object(), "IntentosLevelComplete needs a Text");
  });
}
ENGINE_REGISTER_TYPE(IntentosLevelComplete);

void IntentosLevelComplete::onStart() {
  _textoIntentos = object().getBehaviour<eng::Text>();
  eng::Text* text = _textoIntentos.get();
  const DataManager* data = world().findByType<DataManager>();
  // Needs both the Text and the DataManager; a count of 3 gives "x3".
  if (text && data) text->text = "x" + std::to_string(data->DevuelveIntentos());
}
