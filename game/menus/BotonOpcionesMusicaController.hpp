#pragma once
// The sound toggle of the options screen ("BotonMusica"): shrink and a restarted click on every
// press, never locks itself. Sound off dims the button's background (the Image of child 0) to
// alpha 0.5 while the note symbol (the Image of child 0 / child 0) stays opaque. Each tap sets the
// master volume of all output (0 or 1) and stores "musicaActivada" (1 off, 0 on).

#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "game/menus/BotonController.hpp"

class BotonOpcionesMusicaController : public BotonController {
 public:
  BotonOpcionesMusicaController()
      : BotonController({"BotonMusica", Respuesta::SonidoReiniciado, false, false}) {}

  void TocandoBotonMusica() { pulsar(); }
  void BotonMusicaTocado() { soltar(); }
  eng::Routine CambiarMusica();
  bool DevuelveMusicaActivada() const { return musicaActivada; }

  static constexpr float kAlfaApagado = 0.5f;

  static void describe(eng::TypeBuilder<BotonOpcionesMusicaController>& t);

 protected:
  void actuar() override { startRoutine(CambiarMusica()); }
  void onStart() override;

 private:
  void mostrar(bool activada);

  bool musicaActivada = true;
  eng::Handle<eng::Image> imagenBoton;
  eng::Handle<eng::Image> imagenNota;
  eng::Color _colorBoton;
  eng::Color _colorNota;
};
