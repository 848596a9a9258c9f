#pragma once
// "BotonPrivacyPolicy" of the options screen: shrink and a restarted click, never locks itself;
// its release shows the consent overlay "CanvasConsent" again, whose own buttons record the
// answer and hide it.

#include "engine/core/fwd.hpp"
#include "game/menus/BotonController.hpp"

class BotonOpcionesPrivacyPolicyController : public BotonController {
 public:
  BotonOpcionesPrivacyPolicyController()
      : BotonController({"BotonPrivacyPolicy", Respuesta::SonidoReiniciado, false, false}) {}

  void TocandoBotonPrivacyPolicy() { pulsar(); }
  void BotonPrivacyPolicyTocado() { soltar(); }
  eng::Routine IniciarPrivacy();

  static void describe(eng::TypeBuilder<BotonOpcionesPrivacyPolicyController>& t);

 protected:
  void actuar() override { startRoutine(IniciarPrivacy()); }
};
