#pragma once
// The rate button of the rate prompt ("BotonRate"; its label is child 0 / child 0): shrink and
// click if idle, fires once. Its release opens the game's store page, sets and saves the rate flag
// at once (whether or not a store opened), and a real second later swaps the request for the
// thanks and the remaining OK button. It does not load the next world: the OK button does.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonRateController : public BotonController {
 public:
  BotonRateController() : BotonController({"BotonRate", Respuesta::SonidoSiLibre, false, true}) {}

  static constexpr float kEsperaGracias = 1.0f;

  void TocandoBotonRate() { pulsar(); }
  void BotonRateTocado() { soltar(); }
  eng::Routine IniciarAgradecimiento();

  static void describe(eng::TypeBuilder<BotonRateController>& t);

 protected:
  void actuar() override;
  void onStart() override;
};
