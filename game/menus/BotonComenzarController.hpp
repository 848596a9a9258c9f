#pragma once
// "Tap to play" of the main menu ("BotonComenzar"): no press feedback, fires once per visit. Its
// label (child 0) reads textoTocaParaEmpezar. The release stops the menu music and loads the first
// part of the highest world reached: "LevelW.1" for world W from 1 to 6, "Level6.1" again for 7
// (every world done), nothing for any other stored value.
// A world whose first part is not among the game's scenes yet leads to the end-of-game scene
// "GameOver" ("More levels coming very soon!") instead of a closing that could load nothing.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

#include <string>

class BotonComenzarController : public BotonController {
 public:
  BotonComenzarController() : BotonController({"BotonComenzar", Respuesta::Ninguna, false, true}) {}

  void TocandoBotonComenzar() {}
  void BotonComenzarTocado() { soltar(); }
  eng::Routine CompruebaNivel();

  // The first scene of a stored world; empty for a value outside 1 to 7.
  static std::string escenaDelMundo(int mundo);

  static void describe(eng::TypeBuilder<BotonComenzarController>& t);

 protected:
  void actuar() override { startRoutine(CompruebaNivel()); }
  void onStart() override;
};
