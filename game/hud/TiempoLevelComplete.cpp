/*
 * Copies the stopwatch's clock text into its own Text once, at start, so time counted after that
 * does not show here.
 */
#include "game/hud/TiempoLevelComplete.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/hud/TiempoLevelController.hpp"

void TiempoLevelComplete::describe(eng::TypeBuilder<TiempoLevelComplete>& t) {
  t.contract([](const TiempoLevelComplete& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>()) report.fail(c.object(), "TiempoLevelComplete needs a Text");
  });
}
ENGINE_REGISTER_TYPE(TiempoLevelComplete);

void TiempoLevelComplete::onStart() {
  _textoTiempo = object().getBehaviour<eng::Text>();
  eng::Text* text = _textoTiempo.get();
  const TiempoLevelController* tiempo = world().findByType<TiempoLevelController>();
  // Takes the strings the stopwatch last built: 2 minutes, 5 seconds and 40 hundredths read
  // "02:05.40".
  if (text && tiempo) text->text = tiempo->DevuelveTiempoFormatoReloj();
}
