/*
 * Switches two block groups from one endless routine that onStart begins, while onPhysicsStep runs
 * the inherited stop check beside it. `cambio` separates empty phases from shown ones, and
 * `contador` remembers whose turn is next.
 */
#include "game/platforms/BloquesRedondosDoble.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "game/platforms/SceneryRules.hpp"

void BloquesRedondosDoble::describe(eng::TypeBuilder<BloquesRedondosDoble>& t) {
  using B = BloquesRedondosDoble;
  t.field("tiempoEntreAparicion", &B::tiempoEntreAparicion)
      .check(escenario::nonNegative(&B::tiempoEntreAparicion, "tiempoEntreAparicion"))
      .method("PararAnimacion", &B::PararAnimacion)
      .contract([](const B& b, eng::ContractReport& r) {
        const eng::Object& o = b.object();
        if (o.childCount() < 2)
          r.fail(o, "BloquesRedondosDoble needs its two block groups as children 0 and 1");
        avisoSinReloj(o, "BloquesRedondosDoble", r);
      });
}
ENGINE_REGISTER_TYPE(BloquesRedondosDoble);

void BloquesRedondosDoble::onStart() {
  bloques1 = object().child(0);
  bloques2 = object().child(1);
  startRoutine(AnimacionBloques());
}

void BloquesRedondosDoble::mostrar(bool grupo1, bool grupo2) {
  if (bloques1) bloques1->setActive(grupo1);
  if (bloques2) bloques2->setActive(grupo2);
}

eng::Routine BloquesRedondosDoble::AnimacionBloques() {
  for (;;) {
    // The wait comes first, so the authored state lasts one full phase before the first change.
    co_await eng::WaitRealSeconds{tiempoEntreAparicion};
    if (cambio) {
      mostrar(false, false);
      cambio = false;
    } else {
      // With 1 second phases: both hidden at 1, group 1 at 2, hidden at 3, group 2 at 4.
      // `contador` moves on only here, so an empty phase never costs a group its turn.
      mostrar(contador == 0, contador == 1);
      contador = contador == 0 ? 1 : 0;
      cambio = true;
    }
  }
}

void BloquesRedondosDoble::onPhysicsStep() {
  if (debeParar()) PararAnimacion();
}
