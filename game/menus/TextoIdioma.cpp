#include "game/menus/TextoIdioma.hpp"

#include "engine/core/object.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/menus/TextoEn.hpp"

void TextoIdioma::describe(eng::TypeBuilder<TextoIdioma>& t) {
  t.field("ingles", &TextoIdioma::ingles)
      .field("espanol", &TextoIdioma::espanol)
      .contract([](const TextoIdioma& c, eng::ContractReport& report) {
        exigirTexto(report, c.object(), {}, "TextoIdioma", "the label");
        if (c.ingles.empty() || c.espanol.empty())
          report.fail(c.object(), "TextoIdioma needs both \"ingles\" and \"espanol\"");
      });
}
ENGINE_REGISTER_TYPE(TextoIdioma);

void TextoIdioma::onStart() {
  ponerTexto(object(), {}, LocalizationGame::DevuelveLenguaje() == 1 ? espanol : ingles);
}
