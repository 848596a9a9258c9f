#pragma once
// The resume control of the pause panel ("BotonPausaResume", a direct child of the panel; its child
// 0 is its label). It acts on the press itself: no shrink, no click, no hit test, nothing on
// release. Resuming restarts the stopwatch and the sound, hides the panel, makes the pause button
// work again and restarts game time.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonPausaRenaudarController : public BotonController {
 public:
  BotonPausaRenaudarController() : BotonController({"BotonPausaResume", Respuesta::Ninguna, false, false}) {}

  void TocandoBotonResume() {
    if (!bloqueado && !botonTocado) QuitarPausa();
  }
  void QuitarPausa();

  static void describe(eng::TypeBuilder<BotonPausaRenaudarController>& t);

 protected:
  void actuar() override { QuitarPausa(); }
  void onStart() override;
};
