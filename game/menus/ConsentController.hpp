#pragma once
// The privacy and consent overlay "CanvasConsent" (in the first scene and the options scene), whose
// children are all inactive while it is hidden. Its buttons bind their clicks to these methods
// (PointerEvents with "CanvasConsent" as target; no press feedback): the four links open their
// privacy pages on every tap; accept or decline stores "Consent" (0 or 1), marks the chosen
// button (its child 2, which stays shown), stores "primeraVezConsent" 1 and, 0.1 real seconds
// later, hides the overlay and, in the first scene, goes on to the main menu. A second answer
// before the overlay has closed is ignored.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class ConsentController : public eng::Behaviour {
 public:
  static constexpr float kEsperaCierre = 0.1f;

  void BotonLink1Tocado();
  void BotonLink2Tocado();
  void BotonLink3Tocado();
  void BotonLink4Tocado();
  void BotonConsentAceptarTocado() {
    responder(botonAceptarTocado, 0, "ACEPTAADOOOOOOOOOOOOOOO", "ButtonAceptar");
  }
  void BotonConsentRechazarTocado() {
    responder(botonRechazarTocado, 1, "RECHAZADOOOOOOOOOOOOOOO", "ButtonRechazar");
  }
  eng::Routine QuitarConsent();

  static void describe(eng::TypeBuilder<ConsentController>& t);

 private:
  void responder(bool& tocado, int consent, const char* linea, const char* boton);

  bool botonAceptarTocado = false;
  bool botonRechazarTocado = false;
};
