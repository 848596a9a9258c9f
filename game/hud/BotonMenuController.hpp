#pragma once
// "BotonVolverMenu" of an in-level screen (the pause panel): a fade-in, one-shot button that stops its idle
// animation when pressed; its release calls VolverMenu() directly, to leave the level for the main menu (see
// DejarNivel).

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonMenuController : public BotonController {
 public:
  BotonMenuController() : BotonController({"BotonVolverMenu", Respuesta::ParaAnimacion, true, true}) {}

  void TocandoBotonVolverMenu() { pulsar(); }
  void BotonVolverMenuTocado() { soltar(); }
  void VolverMenu();

  static void describe(eng::TypeBuilder<BotonMenuController>& t);

 protected:
  void actuar() override { VolverMenu(); }
};
