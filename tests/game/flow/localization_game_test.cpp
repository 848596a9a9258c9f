/*
 * Checks the game's static texts in English and Spanish against the table in the project content.
 * A test stores a language number in the preferences and has LocalizationGame apply it, then reads
 * the static fields directly. Because the table and the fields outlive a single test, the fixture
 * reloads the real table and returns to English afterwards. Broken tables are written to a fresh
 * directory and must leave the applied texts alone.
 */
#include "game/flow/LocalizationGame.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using flowtest::FlowTest;

class LocalizationGameTest : public FlowTest {
 protected:
  LocalizationGameTest() : FlowTest(PROJECT_CONTENT_DIR) {}
  // The table is loaded before English is applied, so the texts left for the next test come from
  // the project's own table.
  void TearDown() override {
    LocalizationGame::loadTable(PROJECT_CONTENT_DIR), LocalizationGame::setEnglish();
  }
  // Goes through the stored preference, as a choice kept by the game would: 0 is English and 1 is
  // Spanish.
  void apply(int idioma) {
    world().preferences().setInt("idioma", idioma);
    LocalizationGame::setLanguaje(world());
  }
};

TEST_F(LocalizationGameTest, EveryTextFollowsTheLanguage) {
  using L = LocalizationGame;
  // Holds the address of the text rather than a copy, so the same row can be read again after the
  // language changes.
  struct Row {
    const std::string* field;
    const char* english;
    const char* spanish;
  };
  const Row rows[] = {
      {&L::tutorialMoverse, "Touch to move", "Toca para moverte"},
      {&L::tutorialDash, "Swipe to dash", "Desliza para sprint"},
      {&L::tutorialInterruptor, "Use it to open the doors", "Úsalo para abrir las puertas"},
      {&L::tutorialInterruptorColor, "Use it to switch the portals", "Cambia los portales activos"},
      {&L::textoTocaParaEmpezar, "Tap to play", "Toca para jugar"},
      {&L::textoLevelComplete1, "World completed!", "Mundo completado!"},
      {&L::textoRenaudar, "Tap to resume", "Toca para renaudar"},
      {&L::textoPausado, "PAUSED", "PAUSADO"},
      {&L::textoOpcionesDeveloper, "Developer", "Desarrollador"},
      {&L::textoOpcionesThanks, "Special Thanks", "Agradecimientos"},
      {&L::textoCreditos1, "A game by", "Un juego de"},
      {&L::textoCreditos1_2, "Developed by", "Desarrollado por"},
      {&L::textoCreditosMusica,
       "Special thanks to the <color=#DDFF00>composers</color> of these amazing songs:",
       "Muchas gracias a los <color=yellow>compositores</color> de estas increíbles canciones:"},
      {&L::texto1Rate, "We need your help!", "¡Ayúdanos!"},
      {&L::texto2Rate,
       "Your support helps to game developer to continue working on new content and free updates.",
       "Tu apoyo ayuda al creador a continuar trabajando en nuevo contenido y actualizaciones gratuitas."},
      {&L::palabraRate, "Rate", "Valorar"},
      {&L::textoMuchasGracias, "Thank you so much!", "Muchas gracias!"},
      {&L::mensajeOk, "OK", "OK"},
      {&L::mensajeFinal1, "Thanks for playing!", "Gracias por jugar!"},
      {&L::mensajeFinal2, "More levels coming very soon!", "Hay más niveles en camino"},
  };
  // Spanish comes first, so the English pass proves a real switch back and not just the starting
  // texts.
  apply(1);
  EXPECT_EQ(L::DevuelveLenguaje(), 1);
  for (const Row& r : rows) EXPECT_EQ(*r.field, r.spanish);
  apply(0);
  EXPECT_EQ(L::DevuelveLenguaje(), 0);
  for (const Row& r : rows) EXPECT_EQ(*r.field, r.english);
}

// The unknown number itself is kept and reported, but the texts do not move: 1 then 2 stays
// Spanish, 0 then -1 stays English. Two starting languages show that there is no fallback to a
// fixed one.
TEST_F(LocalizationGameTest, AnUnknownLanguageKeepsTheTextsLastApplied) {
  apply(1);
  apply(2);
  EXPECT_EQ(LocalizationGame::DevuelveLenguaje(), 2);
  EXPECT_EQ(LocalizationGame::tutorialMoverse, "Toca para moverte");
  apply(0);
  apply(-1);
  EXPECT_EQ(LocalizationGame::tutorialMoverse, "Touch to move");
}

TEST_F(LocalizationGameTest, ABrokenTableIsReportedAndTheTextsStay) {
  const std::string dir = flowtest::freshDir("texts");
  struct Case {
    const char* what;
    const char* file;
    // A part of the expected error message, not the whole of it.
    const char* reason;
  };
  // Each row breaks one rule of the table. The version 4294967297 is 2^32 + 1, which would turn
  // into the valid version 1 if it were cut to 32 bits. The "one language" row gives a text a
  // single entry where two are needed.
  const Case cases[] = {
      {"not JSON", "{texts", "malformed JSON at line 1, column 3"},
      {"format not a string", R"({"format": 7, "version": 1, "texts": {}})",
       R"(field "format": expected "starwisp-texts", got 7)"},
      {"version beyond 32 bits", R"({"format": "starwisp-texts", "version": 4294967297, "texts": {}})",
       R"(field "version": this game reads versions 1 to 1, got 4294967297)"},
      {"no format", R"({"version": 1, "texts": {}})", "format"},
      {"one language", R"({"format": "starwisp-texts", "version": 1, "texts": {"mensajeOk": ["OK"]}})",
       "mensajeOk"},
      {"unknown text", R"({"format": "starwisp-texts", "version": 1, "texts": {"hola": ["a", "b"]}})",
       "hola"},
      {"missing texts", R"({"format": "starwisp-texts", "version": 1, "texts": {}})", "is missing"},
  };
  // Gives the texts a known English state, which the last check of each case compares against.
  apply(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // loadTable() opens it.
    std::ofstream(dir + "/texts.json") << c.file;
    // Drops the errors of the previous case, so that the count of one below belongs to this load.
    log.errors.clear();
    EXPECT_FALSE(LocalizationGame::loadTable(dir));
    // Stops here unless there is exactly one error, because the next lines index the first entry.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(c.reason), std::string::npos) << log.errors[0];
    EXPECT_NE(log.errors[0].find(dir + "/texts.json"), std::string::npos) << log.errors[0];
    EXPECT_EQ(LocalizationGame::mensajeFinal1, "Thanks for playing!");
  }
}

}  // namespace
