#pragma once
// The back button of the options screen ("BotonVolverMenuPrincipal"): shrink and click if idle,
// fires once; its release loads "MenuPrincipal" through the closing transition. The back key
// (Esc) does the same while the button is ready.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonVolverMenuPrincipalController : public BotonController {
 public:
  BotonVolverMenuPrincipalController()
      : BotonController({"BotonVolverMenuPrincipal", Respuesta::SonidoSiLibre, false, true}) {}

  void TocandoBotonVolverMenuPrincipal() { pulsar(); }
  void BotonMenuPrincipalTocado() { soltar(); }
  eng::Routine IniciarMenuPrincipal() { return CargarEscena(world(), "MenuPrincipal"); }

  static void describe(eng::TypeBuilder<BotonVolverMenuPrincipalController>& t);

 protected:
  void actuar() override { startRoutine(IniciarMenuPrincipal()); }
  void onFrame() override;
};
