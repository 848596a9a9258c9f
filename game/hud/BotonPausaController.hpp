#pragma once
// The pause button of the level HUD ("BotonPausa", a child of a HUD container whose child 1 is the
// pause panel, inactive while the game runs). A release over it stops the stopwatch, pauses every
// sound, stops game time and shows the panel; it then stays fired until the resume control calls
// AsignarTocado(false).
//
// Desktop and phone conventions: the back key (Esc) pauses through the same path and, while paused,
// resumes through the panel's resume control; losing the focus (another window, minimised, the
// app sent to the background) pauses too and stays paused until the player resumes.
// A pause asked for while the player is dead or has completed the part is ignored: the scene change
// that follows must not run with game time stopped and the sound paused.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonPausaController : public BotonController {
 public:
  BotonPausaController() : BotonController({"BotonPausa", Respuesta::SonidoSiLibre, false, true}) {}

  void TocandoBotonPausa() { pulsar(); }
  void BotonPausaTocado() { soltar(); }
  void AsignarTocado(bool valor) { botonTocado = valor; }
  eng::Routine IniciarPausa();

  // False while the player is dead or has completed the part.
  bool PuedePausar() const;

  static void describe(eng::TypeBuilder<BotonPausaController>& t);

 protected:
  void actuar() override;
  void onFrame() override;
};
