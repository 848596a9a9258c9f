/*
 * Toggles one block group from an endless routine begun in onStart; onPhysicsStep runs the
 * inherited stop check and ends that routine when it fires.
 */
#include "game/platforms/BloquesRedondosIndividual.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/platforms/SceneryRules.hpp"

void BloquesRedondosIndividual::describe(eng::TypeBuilder<BloquesRedondosIndividual>& t) {
  using B = BloquesRedondosIndividual;
  t.field("tiempoEntreAparicion", &B::tiempoEntreAparicion)
      .check(escenario::nonNegative(&B::tiempoEntreAparicion, "tiempoEntreAparicion"))
      .method("PararAnimacion", &B::PararAnimacion)
      .contract([](const B& b, eng::ContractReport& r) {
        const eng::Object& o = b.object();
        if (o.childCount() < 1) r.fail(o, "BloquesRedondosIndividual needs its block group as child 0");
        avisoSinReloj(o, "BloquesRedondosIndividual", r);
      });
}
ENGINE_REGISTER_TYPE(BloquesRedondosIndividual);

void BloquesRedondosIndividual::onStart() {
  bloques1 = object().child(0);
  startRoutine(AnimacionBloques());
}

eng::Routine BloquesRedondosIndividual::AnimacionBloques() {
  for (;;) {
    co_await eng::WaitRealSeconds{tiempoEntreAparicion};
    // `cambio` starts true, so the first wait ends by hiding the group and the second by showing
    // it. It flips even when the group is gone, which keeps the phases regular.
    if (bloques1) bloques1->setActive(!cambio);
    cambio = !cambio;
  }
}

void BloquesRedondosIndividual::onPhysicsStep() {
  if (debeParar()) PararAnimacion();
}
