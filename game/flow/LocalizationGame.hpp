#pragma once
// The interface texts in English and Spanish: one global set of text fields that interface
// elements read when they set their own texts, before their first frame.
//
// The table lives in content/texts.json ({"format": "starwisp-texts", "version": 1, "texts":
// {"field": ["English", "Spanish"], ...}}). The program's main loads it with loadTable() and applies
// English before the first scene (the game, the tools and the test main alike); setLanguaje()
// applies the "idioma" preference (0 English, 1 Spanish) and is called whenever a DataManager is
// created, so a language change shows from the next scene load on.

#include <string>

namespace eng {
class World;
}

class LocalizationGame {
 public:
  static int idioma;
  static int idiomaForzado;

  static std::string tutorialMoverse;
  static std::string tutorialDash;
  static std::string tutorialInterruptor;
  static std::string tutorialInterruptorColor;
  static std::string textoTocaParaEmpezar;
  static std::string textoLevelComplete1;
  static std::string textoRenaudar;
  static std::string textoPausado;
  static std::string textoOpcionesDeveloper;
  static std::string textoOpcionesThanks;
  static std::string textoCreditos1;
  static std::string textoCreditos1_2;
  static std::string textoCreditosMusica;
  static std::string texto1Rate;
  static std::string texto2Rate;
  static std::string palabraRate;
  static std::string textoMuchasGracias;
  static std::string mensajeOk;
  static std::string mensajeFinal1;
  static std::string mensajeFinal2;
  // The browser page's messages: saving refused or impossible, another tab plays, a replay shown
  // at another size, a wrong page option ({0}, {1}: what the message names).
  static std::string avisoGuardadoRechazado;
  static std::string avisoSinGuardado;
  static std::string avisoOtraPestana;
  static std::string avisoRepeticionTamano;
  static std::string errorOpcionPagina;
  static std::string esperadoRepeticion;
  static std::string esperadoPasos;
  static std::string esperadoEscena;
  static std::string esperadoIdioma;
  static std::string errorRepeticionFalta;
  static std::string errorRepeticionDanada;
  static std::string errorEscena;
  // Personal bests.
  static std::string textoMejorTiempo;
  static std::string textoMenosIntentos;
  static std::string textoNuevaMarca;

  // Reads "idioma" from the world's preferences into `idioma`; 1 applies Spanish, 0 English, any
  // other value changes no text. Uses the texts of the world's content folder when it has them.
  static void setLanguaje(eng::World& world);
  static void setEnglish();
  static void setSpanish();
  static int DevuelveLenguaje() { return idioma; }
  // A language for the whole run that wins over "idioma" (the --lang option): 0 English,
  // 1 Spanish; -1 ends the override. It is never stored.
  static void forzarIdioma(int valor) { idiomaForzado = valor; }

  // Replaces the table with CONTENT_DIR/texts.json. On an error (logged, naming the file and the
  // entry) the current table and texts stay as they are and the result is false.
  static bool loadTable(const std::string& contentDir);
};
