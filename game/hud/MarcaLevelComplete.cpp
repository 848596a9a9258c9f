/*
 * Fills the Text from one of two sources: the outcome held by RegistroCarrera for the run just
 * finished, or else the bests stored under the data directory. textoMarcas builds the string for
 * both, with the new-best marks passed only for a fresh outcome.
 */
#include "game/hud/MarcaLevelComplete.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/hud/RegistroCarrera.hpp"

void MarcaLevelComplete::describe(eng::TypeBuilder<MarcaLevelComplete>& t) {
  t.contract([](const MarcaLevelComplete& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>()) report.fail(c.object(), "MarcaLevelComplete needs a Text");
  });
}
ENGINE_REGISTER_TYPE(MarcaLevelComplete);

std::string MarcaLevelComplete::textoMarcas(const MejoresMarcas::Marca& marca, bool nuevoTiempo,
                                            bool nuevosIntentos) {
  // The colour tag wraps the star and the words together, so the figures before it keep the Text's
  // own colour.
  const std::string nueva = "  <color=#FFD23F>\u2605 " + LocalizationGame::textoNuevaMarca + "</color>";
  // With intentos 2 and only nuevosIntentos set, the first line stays plain and the second ends in
  // x2 followed by the mark.
  return LocalizationGame::textoMejorTiempo + " " + MejoresMarcas::formatoReloj(marca.centesimas) +
         (nuevoTiempo ? nueva : "") + "\n" + LocalizationGame::textoMenosIntentos + " x" +
         std::to_string(marca.intentos) + (nuevosIntentos ? nueva : "");
}

void MarcaLevelComplete::onStart() {
  eng::Text* text = object().getBehaviour<eng::Text>();
  if (!text) return;
  const RegistroCarrera* registro = world().findByType<RegistroCarrera>();
  // The outcome must already exist when this runs, since onStart does not look again later.
  if (registro && registro->DevuelveResultado()) {
    const MejoresMarcas::Resultado& r = *registro->DevuelveResultado();
    text->text = textoMarcas(r.actual, r.nuevoTiempo, r.nuevosIntentos);
    return;
  }
  const GameControl* gc = world().findByType<GameControl>();
  const auto kept =
      gc ? MejoresMarcas(MejoresMarcas::pathIn(world().dataDir())).DevuelveMarca(gc->worldNumber) : std::nullopt;
  // Without a GameControl or a stored best, the authored text is replaced by an empty one.
  text->text = kept ? textoMarcas(*kept) : "";
}
