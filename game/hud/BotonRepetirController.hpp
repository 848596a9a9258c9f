#pragma once
// "BotonRepetir" of an in-level screen (the pause panel): a fade-in, one-shot button that stops its idle
// animation when pressed; its release calls ReiniciarNivel() directly, to restart the world from its first
// part (see DejarNivel).

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonRepetirController : public BotonController {
 public:
  BotonRepetirController() : BotonController({"BotonRepetir", Respuesta::ParaAnimacion, true, true}) {}

  void TocandoBotonRepetir() { pulsar(); }
  void BotonRepetirTocado() { soltar(); }
  void ReiniciarNivel();

  static void describe(eng::TypeBuilder<BotonRepetirController>& t);

 protected:
  void actuar() override { ReiniciarNivel(); }
};
