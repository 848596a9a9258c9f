#pragma once
// "BotonSpecialThanks" of the options screen: shrink and a restarted click, never locks itself;
// its release shows the credits overlay (children 0 and 1 of "CanvasCreditos").

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonOpcionesCreditosController : public BotonController {
 public:
  BotonOpcionesCreditosController()
      : BotonController({"BotonSpecialThanks", Respuesta::SonidoReiniciado, false, false}) {}

  void TocandoBotonCreditos() { pulsar(); }
  void BotonCreditosTocado() { soltar(); }
  eng::Routine IniciarCreditos();

  static void describe(eng::TypeBuilder<BotonOpcionesCreditosController>& t);

 protected:
  void actuar() override { startRoutine(IniciarCreditos()); }
};
