#pragma once
// The options button of the main menu ("BotonOpciones"): shrink and click if idle, fires once; its
// release loads "MenuOpciones" through the closing transition.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonOpcionesController : public BotonController {
 public:
  BotonOpcionesController() : BotonController({"BotonOpciones", Respuesta::SonidoSiLibre, false, true}) {}

  void TocandoBotonOpciones() { pulsar(); }
  void BotonOpcionesTocado() { soltar(); }
  eng::Routine IniciarOpciones() { return CargarEscena(world(), "MenuOpciones"); }

  static void describe(eng::TypeBuilder<BotonOpcionesController>& t);

 protected:
  void actuar() override { startRoutine(IniciarOpciones()); }
};
