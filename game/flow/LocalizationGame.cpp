/*
 * Fills the game's global text fields from a two-language table. loadTable() parses and checks
 * texts.json into a fresh table that replaces the shared one only when complete; it does not touch
 * the fields themselves. setEnglish() and setSpanish() copy one column of that table into the
 * fields through the list in slots(). setLanguaje() ties these together: it reloads the table when
 * the content folder has changed, picks the language, then applies it. A newly loaded table
 * therefore shows only after one of the setters has run.
 */
#include "game/flow/LocalizationGame.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/reader/document.hpp"

#include <array>
#include <map>

int LocalizationGame::idioma = 0;
// Any value from 0 up counts as an override in setLanguaje(), so "none" has to be negative.
int LocalizationGame::idiomaForzado = -1;
std::string LocalizationGame::tutorialMoverse;
std::string LocalizationGame::tutorialDash;
std::string LocalizationGame::tutorialInterruptor;
std::string LocalizationGame::tutorialInterruptorColor;
std::string LocalizationGame::textoTocaParaEmpezar;
std::string LocalizationGame::textoLevelComplete1;
std::string LocalizationGame::textoRenaudar;
std::string LocalizationGame::textoPausado;
std::string LocalizationGame::textoOpcionesDeveloper;
std::string LocalizationGame::textoOpcionesThanks;
std::string LocalizationGame::textoCreditos1;
std::string LocalizationGame::textoCreditos1_2;
std::string LocalizationGame::textoCreditosMusica;
std::string LocalizationGame::texto1Rate;
std::string LocalizationGame::texto2Rate;
std::string LocalizationGame::palabraRate;
std::string LocalizationGame::textoMuchasGracias;
std::string LocalizationGame::mensajeOk;
std::string LocalizationGame::mensajeFinal1;
std::string LocalizationGame::mensajeFinal2;
std::string LocalizationGame::avisoGuardadoRechazado;
std::string LocalizationGame::avisoSinGuardado;
std::string LocalizationGame::avisoOtraPestana;
std::string LocalizationGame::avisoRepeticionTamano;
std::string LocalizationGame::errorOpcionPagina;
std::string LocalizationGame::esperadoRepeticion;
std::string LocalizationGame::esperadoPasos;
std::string LocalizationGame::esperadoEscena;
std::string LocalizationGame::esperadoIdioma;
std::string LocalizationGame::errorRepeticionFalta;
std::string LocalizationGame::errorRepeticionDanada;
std::string LocalizationGame::errorEscena;
std::string LocalizationGame::textoMejorTiempo;
std::string LocalizationGame::textoMenosIntentos;
std::string LocalizationGame::textoNuevaMarca;

namespace {

struct Slot {
  const char* name;
  std::string* field;
};

// Links each key of texts.json to the field it fills; loading and applying both go through this
// list. A new text needs a row here, its entry in the file and a larger array size: a leftover row
// would have a null name, which apply() would turn into a std::string.
const std::array<Slot, 35>& slots() {
  using L = LocalizationGame;
  static const std::array<Slot, 35> s{{
      {"tutorialMoverse", &L::tutorialMoverse},
      {"tutorialDash", &L::tutorialDash},
      {"tutorialInterruptor", &L::tutorialInterruptor},
      {"tutorialInterruptorColor", &L::tutorialInterruptorColor},
      {"textoTocaParaEmpezar", &L::textoTocaParaEmpezar},
      {"textoLevelComplete1", &L::textoLevelComplete1},
      {"textoRenaudar", &L::textoRenaudar},
      {"textoPausado", &L::textoPausado},
      {"textoOpcionesDeveloper", &L::textoOpcionesDeveloper},
      {"textoOpcionesThanks", &L::textoOpcionesThanks},
      {"textoCreditos1", &L::textoCreditos1},
      {"textoCreditos1_2", &L::textoCreditos1_2},
      {"textoCreditosMusica", &L::textoCreditosMusica},
      {"texto1Rate", &L::texto1Rate},
      {"texto2Rate", &L::texto2Rate},
      {"palabraRate", &L::palabraRate},
      {"textoMuchasGracias", &L::textoMuchasGracias},
      {"mensajeOk", &L::mensajeOk},
      {"mensajeFinal1", &L::mensajeFinal1},
      {"mensajeFinal2", &L::mensajeFinal2},
      {"avisoGuardadoRechazado", &L::avisoGuardadoRechazado},
      {"avisoSinGuardado", &L::avisoSinGuardado},
      {"avisoOtraPestana", &L::avisoOtraPestana},
      {"avisoRepeticionTamano", &L::avisoRepeticionTamano},
      {"errorOpcionPagina", &L::errorOpcionPagina},
      {"esperadoRepeticion", &L::esperadoRepeticion},
      {"esperadoPasos", &L::esperadoPasos},
      {"esperadoEscena", &L::esperadoEscena},
      {"esperadoIdioma", &L::esperadoIdioma},
      {"errorRepeticionFalta", &L::errorRepeticionFalta},
      {"errorRepeticionDanada", &L::errorRepeticionDanada},
      {"errorEscena", &L::errorEscena},
      {"textoMejorTiempo", &L::textoMejorTiempo},
      {"textoMenosIntentos", &L::textoMenosIntentos},
      {"textoNuevaMarca", &L::textoNuevaMarca},
  }};
  return s;
}

// Columns of the pair stored for each text. They follow the order in the file, English first, so
// swapping them would swap the languages on screen.
constexpr std::size_t kEnglish = 0, kSpanish = 1;

struct Table {
  // Set only by a successful load, so after a failed one setLanguaje() still sees a different
  // folder and tries again on its next call.
  std::string loadedFrom;  // content folder of the current table
  std::map<std::string, std::array<std::string, 2>> texts;
};

Table& table() {
  static Table t;
  return t;
}

// A name the table lacks leaves its field as it was. That happens for every field while no table
// has been loaded; loadTable() accepts only tables that hold them all.
void apply(std::size_t language) {
  for (const Slot& s : slots()) {
    auto it = table().texts.find(s.name);
    if (it != table().texts.end()) *s.field = it->second[language];
  }
}

}  // namespace

bool LocalizationGame::loadTable(const std::string& contentDir) {
  const std::string path = contentDir + "/texts.json";
  std::string why;
  const auto bytes = eng::files::readAll(path, eng::files::kMaxContentFileBytes, &why);
  if (!bytes) {
    eng::logError("the interface texts ", path, " ", why, "; the current texts stay");
    return false;
  }
  // Everything that can reject the file happens inside this block and works on `fresh`, so an
  // error halfway through leaves the shared table whole.
  try {
    const eng::content::Document doc = eng::content::Document::open(path, *bytes, {"starwisp-texts", 1});
    const eng::content::Value top = doc.root();
    top.allowKeys({"format", "version", "languages", "texts"});
    const eng::content::Value texts = top.get("texts");
    texts.object();
    Table fresh;
    fresh.loadedFrom = contentDir;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string name(texts.key(i));
      const eng::content::Value entry = texts.item(i).at("text \"" + name + "\"");
      // A key that matches no slot is an error rather than ignored, so a misspelt name is reported
      // at its own entry.
      bool known = false;
      for (const Slot& s : slots()) known = known || name == s.name;
      if (!known) entry.fail("no such text in the game");
      // The checks run from left to right: the length is known to be 2 before items 0 and 1 are
      // looked at.
      if (!entry.isList() || entry.size() != 2 || !entry.item(0).isString() || !entry.item(1).isString())
        entry.expected("[\"English\", \"Spanish\"]");
      fresh.texts[name] = {entry.item(0).string(), entry.item(1).string()};
    }
    // The loop above proves that each key is known; this one proves that each slot has a key.
    // Together they make the table match slots() exactly.
    for (const Slot& s : slots())
      if (!fresh.texts.contains(s.name)) top.fail(std::string("text \"") + s.name + "\" is missing");
    table() = std::move(fresh);
    return true;
  } catch (const eng::content::Error& e) {
    eng::logError(e.message, "; the current texts stay");
    return false;
  }
}

void LocalizationGame::setLanguaje(eng::World& world) {
  const std::string& dir = world.contentDir();
  // A folder without texts.json keeps the texts of the last table loaded, and the existence test
  // spares an error in the log for it.
  if (dir != table().loadedFrom && eng::files::exists(dir + "/texts.json")) loadTable(dir);
  // The override wins without the preference being read. With idiomaForzado at 1 and a stored 0,
  // `idioma` becomes 1 and Spanish is applied.
  idioma = idiomaForzado >= 0 ? idiomaForzado : world.preferences().getInt("idioma");
  if (idioma == 1)
    setSpanish();
  else if (idioma == 0)
    setEnglish();
}

void LocalizationGame::setEnglish() { apply(kEnglish); }
void LocalizationGame::setSpanish() { apply(kSpanish); }
