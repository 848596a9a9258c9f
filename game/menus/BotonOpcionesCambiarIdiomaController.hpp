#pragma once
// The language toggle of the options screen ("BotonCambiarIdioma"): shrink and a restarted click
// on every press, never locks itself. Each tap alternates the stored "idioma" between 0 (English)
// and 1 (Spanish) and shows the matching flag in the flag holder (child 0 / child 0); the texts
// follow from the next scene on. A stored value above 1 makes the toggle do nothing.
//
// The two flags are authored pictures inside the flag holder, named by `imagenIdiomaENG` and
// `imagenIdiomaESP`; showing one activates it and deactivates the other.
// Choosing a language here also ends a --lang override of the run, so the choice shows.

#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "game/menus/BotonController.hpp"

class BotonOpcionesCambiarIdiomaController : public BotonController {
 public:
  BotonOpcionesCambiarIdiomaController()
      : BotonController({"BotonCambiarIdioma", Respuesta::SonidoReiniciado, false, false}) {}

  eng::ObjectRef imagenIdiomaENG;
  eng::ObjectRef imagenIdiomaESP;

  void TocandoBotonCambiarIdioma() { pulsar(); }
  void BotonCambiarIdiomaTocado() { soltar(); }
  eng::Routine CambiarIdioma();
  int DevuelveIdioma() const { return idioma; }

  static void describe(eng::TypeBuilder<BotonOpcionesCambiarIdiomaController>& t);

 protected:
  void actuar() override { startRoutine(CambiarIdioma()); }
  void onStart() override;

 private:
  void mostrar();
  int idioma = 0;
};
