#pragma once
// The close button of the credits overlay ("BotonCerrarCreditos", a direct child of
// "CanvasCreditos"): shrink and click if idle, never locks itself; its release hides children 0
// and 1 of its parent.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonCerrarCreditosController : public BotonController {
 public:
  BotonCerrarCreditosController()
      : BotonController({"BotonCerrarCreditos", Respuesta::SonidoSiLibre, false, false}) {}

  void TocandoBotonCerrarCreditos() { pulsar(); }
  void BotonCerrarCreditosTocado() { soltar(); }
  eng::Routine QuitarCreditos();

  static void describe(eng::TypeBuilder<BotonCerrarCreditosController>& t);

 protected:
  void actuar() override { startRoutine(QuitarCreditos()); }
};
