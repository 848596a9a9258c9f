/*
 * Puts one of two authored strings into the object's Text at start, picked by the language code,
 * and lets the contract report an object with either string empty.
 */
#include "game/menus/TextoIdioma.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/ScreenTexts.hpp"

void TextoIdioma::describe(eng::TypeBuilder<TextoIdioma>& t) {
  t.field("ingles", &TextoIdioma::ingles)
      .field("espanol", &TextoIdioma::espanol)
      .contract([](const TextoIdioma& c, eng::ContractReport& report) {
        requireText(report, c.object(), {}, "TextoIdioma", "the label");
        if (c.ingles.empty() || c.espanol.empty())
          report.fail(c.object(), "TextoIdioma needs both \"ingles\" and \"espanol\"");
      });
}
ENGINE_REGISTER_TYPE(TextoIdioma);

void TextoIdioma::onStart() {
  // Only code 1 selects `espanol`; every other value falls back to `ingles`.
  setText(object(), {}, LocalizationGame::DevuelveLenguaje() == 1 ? espanol : ingles);
}
