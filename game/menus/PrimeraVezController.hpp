#pragma once
// The start-up sequence of the first scene. Before its first frame, on the very first launch
// ("primeraVez" 0) it writes the default preferences: "primeraVezConsent" 0, "Consent" 0,
// "musicaActivada" 0 (sound on), "idioma" 0 or 1 when the system language is Spanish, then
// "primeraVez" 1, and applies the language it stored. Then the developer splash (child 0 of
// "CanvasDeveloper") shows for 2.5 real seconds; until the consent overlay "CanvasConsent" has been
// answered once it opens a real second later over the splash, and otherwise the main menu is
// loaded a real second later through GameControl's closing.
// A "primeraVezConsent" other than 1 counts as unanswered, so the sequence never stalls on the
// splash. A missing canvas or child skips the step that needs it.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class PrimeraVezController : public eng::Behaviour {
 public:
  static constexpr float kSplash = 2.5f;
  static constexpr float kPausa = 1.0f;

  void CargarNombre() { startRoutine(IniciarNombre()); }
  void CargarMenuPrincipal() { startRoutine(IniciarMenuPrincipal()); }
  eng::Routine IniciarNombre();
  eng::Routine IniciarConsent();
  eng::Routine IniciarMenuPrincipal();

  static void describe(eng::TypeBuilder<PrimeraVezController>& t);

 protected:
  void onStart() override;
};
