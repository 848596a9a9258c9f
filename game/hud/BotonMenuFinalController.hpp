#pragma once
// The menu button of the end-of-game screen ("BotonVolverMenu"): a fade-in, one-shot button whose
// release asks GameControl for the main menu. It leaves the music alone: the menu's own song
// request replaces it.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonMenuFinalController : public BotonController {
 public:
  BotonMenuFinalController() : BotonController({"BotonVolverMenu", Respuesta::SonidoSiLibre, true, true}) {}

  void TocandoBotonVolverMenu() { pulsar(); }
  void BotonVolverMenuTocado() { soltar(); }
  void VolverMenu();

  static void describe(eng::TypeBuilder<BotonMenuFinalController>& t);

 protected:
  void actuar() override { VolverMenu(); }
};
