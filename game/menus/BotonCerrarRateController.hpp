#pragma once
// An OK button of the rate prompt ("BotonContinuar"; its label is child 0 / child 0): shrink and
// click if idle, fires once. Its release takes the panel away ("Iniciar" false) and half a real
// second later asks GameControl for the next world. The rate flag is left as it is.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonCerrarRateController : public BotonController {
 public:
  BotonCerrarRateController() : BotonController({"BotonContinuar", Respuesta::SonidoSiLibre, false, true}) {}

  static constexpr float kEsperaCierre = 0.5f;

  void TocandoBotonCerrarRate() { pulsar(); }
  void BotonCerrarRateTocado() { soltar(); }
  eng::Routine CerrarRate();

  static void describe(eng::TypeBuilder<BotonCerrarRateController>& t);

 protected:
  void actuar() override { startRoutine(CerrarRate()); }
  void onStart() override;
};
