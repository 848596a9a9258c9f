/*
 * Takes the player's consent answer, stores it and closes the overlay. Both answer buttons go
 * through responder, which records the choice and starts QuitarConsent for the delayed close. The
 * two flags are shared between them: one set flag blocks both buttons until the close resets them.
 */
#include "game/menus/ConsentController.hpp"

#include "engine/core/device.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/menus/Addresses.hpp"
#include "game/menus/PrimeraVezController.hpp"
#include "game/menus/ScreenTexts.hpp"

void ConsentController::describe(eng::TypeBuilder<ConsentController>& t) {
  t.method("BotonLink1Tocado", &ConsentController::BotonLink1Tocado)
      .method("BotonLink2Tocado", &ConsentController::BotonLink2Tocado)
      .method("BotonLink3Tocado", &ConsentController::BotonLink3Tocado)
      .method("BotonLink4Tocado", &ConsentController::BotonLink4Tocado)
      .method("BotonConsentAceptarTocado", &ConsentController::BotonConsentAceptarTocado)
      .method("BotonConsentRechazarTocado", &ConsentController::BotonConsentRechazarTocado)
      .contract([](const ConsentController& c, eng::ContractReport& report) {
        const eng::Object& o = c.object();
        if (o.name() != "CanvasConsent") report.fail(o, "ConsentController must sit on \"CanvasConsent\"");
        for (const eng::Object* child : o.children())
          if (child->activeSelf())
            report.fail(*child, "the children of \"CanvasConsent\" must be inactive while it is hidden");
        // The buttons may sit at any depth, so the tree is walked with an explicit stack, starting
        // from the canvas itself and stopping at the first match.
        for (const char* name : {"ButtonAceptar", "ButtonRechazar"}) {
          const eng::Object* button = nullptr;
          std::vector<const eng::Object*> open{&o};
          while (!open.empty() && !button) {
            const eng::Object* next = open.back();
            open.pop_back();
            if (next->name() == name) button = next;
            for (const eng::Object* child : next->children()) open.push_back(child);
          }
          // Child 2 is the mark that responder switches on, hence the demand that it start
          // inactive.
          if (!button)
            report.fail(o, std::string("the consent overlay needs \"") + name + "\"");
          else if (!button->child(2) || button->child(2)->activeSelf())
            report.fail(*button, "the answer buttons need their mark as child 2, inactive at first");
        }
      });
}
ENGINE_REGISTER_TYPE(ConsentController);

void ConsentController::BotonLink1Tocado() { world().device().openUrl(direcciones::urlLink1); }
void ConsentController::BotonLink2Tocado() { world().device().openUrl(direcciones::urlLink2); }
void ConsentController::BotonLink3Tocado() { world().device().openUrl(direcciones::urlLink3); }
void ConsentController::BotonLink4Tocado() { world().device().openUrl(direcciones::urlLink4); }

void ConsentController::responder(bool& tocado, int consent, const char* linea, const char* boton) {
  // Tests both flags, not just the caller's, so a decline right after an accept can't overwrite
  // the stored value.
  if (botonAceptarTocado || botonRechazarTocado) return;
  // Refers to the flag of the pressed button, handed in by the caller.
  tocado = true;
  world().preferences().setInt("Consent", consent);
  eng::logInfo(linea);
  if (eng::Object* b = world().findByName(boton))
    if (eng::Object* mark = b->child(2)) mark->setActive(true);
  startRoutine(QuitarConsent());
}

eng::Routine ConsentController::QuitarConsent() {
  // Stored ahead of the wait, so the overlay counts as answered without depending on the routine
  // resuming.
  world().preferences().setInt("primeraVezConsent", 1);
  co_await eng::WaitRealSeconds{kEsperaCierre};
  // Cleared so the same overlay can take a new answer when it is opened again; no suspension lies
  // between this and the hiding below.
  botonAceptarTocado = false;
  botonRechazarTocado = false;
  // In a scene without a PrimeraVezController the overlay just closes.
  if (auto* primeraVez = world().findByType<PrimeraVezController>()) primeraVez->CargarMenuPrincipal();
  setChildrenActive(object(), false);
}
