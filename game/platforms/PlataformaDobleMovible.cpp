/*
 * Runs two plates through an endless extend, rest, retract, rest cycle. The physics step does the
 * moving and, at each end, clears `moviendo` and starts a routine that waits, sets the next
 * direction and sets `moviendo` again. Plate 1's scale is the only position kept; plate 2 is
 * written with the same value.
 */
#include "game/platforms/PlataformaDobleMovible.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/platforms/SceneryRules.hpp"
#include "game/player/PlayerController.hpp"

void PlataformaDobleMovible::describe(eng::TypeBuilder<PlataformaDobleMovible>& t) {
  using P = PlataformaDobleMovible;
  using escenario::nonNegative;
  using escenario::positive;
  t.field("cantidadTiempoEsperado", &P::cantidadTiempoEsperado)
      .check(nonNegative(&P::cantidadTiempoEsperado, "cantidadTiempoEsperado"))
      .field("cantidadSumaY", &P::cantidadSumaY)
      .check(positive(&P::cantidadSumaY, "cantidadSumaY"))
      .field("cantidadRestaY", &P::cantidadRestaY)
      .check(positive(&P::cantidadRestaY, "cantidadRestaY"))
      .field("descansoCerrado", &P::descansoCerrado)
      .check(nonNegative(&P::descansoCerrado, "descansoCerrado"))
      .field("descansoAbierto", &P::descansoAbierto)
      .check(nonNegative(&P::descansoAbierto, "descansoAbierto"))
      .method("AsignarContactoPlayer", &P::AsignarContactoPlayer)
      .contract([](const P& p, eng::ContractReport& r) {
        const eng::Object& o = p.object();
        if (o.childCount() < 2) r.fail(o, "PlataformaDobleMovible needs its two plates as children 0 and 1");
        if (!o.getBehaviour<eng::AudioSource>())
          r.fail(o, "PlataformaDobleMovible needs an AudioSource with its closing sound");
      });
}
ENGINE_REGISTER_TYPE(PlataformaDobleMovible);

void PlataformaDobleMovible::onStart() {
  _sonido = object().getBehaviour<eng::AudioSource>();
  plat1 = object().child(0);
  plat2 = object().child(1);
  // The authored height has to be read before the next line collapses the plates, or `maxY` would
  // be the retracted scale.
  maxY = alturaPlat1();
  escalaY(kEscalaRecogida);
  startRoutine(EsperarTiempo());
}

float PlataformaDobleMovible::alturaPlat1() const {
  const eng::Object* plato = plat1.get();
  // A missing plate 1 counts as fully retracted.
  return plato ? plato->localScale().y : kEscalaRecogida;
}

void PlataformaDobleMovible::escalaY(float y) {
  for (eng::Object* plato : {plat1.get(), plat2.get()})
    if (plato) {
      eng::Vec3 s = plato->localScale();
      // Only y changes, so each plate keeps its own authored width and depth.
      s.y = y;
      plato->setLocalScale(s);
    }
}

eng::Routine PlataformaDobleMovible::EsperarTiempo() {
  co_await eng::WaitRealSeconds{cantidadTiempoEsperado};
  tiempoEsperado = true;
}

// The flag is only raised here; the physics step acts on it and clears it once the plates are
// retracted.
void PlataformaDobleMovible::AsignarContactoPlayer(bool) { contactoPlayer = true; }

void PlataformaDobleMovible::onPhysicsStep() {
  if (!tiempoEsperado) return;
  const auto* player = jugador.get(world());
  if (!player || player->DevuelveNivelCompletado()) return;
  if (player->DevuelvePausado() || !moviendo) return;
  const float dt = time().deltaTime();
  const float y = alturaPlat1();
  if (sumando) {
    if (y < maxY) {
      // This may overshoot for one step: with `maxY` 1, speed 5 and a 0.02 s step, 0.95 becomes
      // 1.05, and the next step sets it back to exactly 1.
      escalaY(y + cantidadSumaY * dt);
      // The turn skips the closed rest and the sound, since the plates never reach the branch
      // below. A contact made while they are open also counts: the next extension then lasts a
      // single step.
      if (contactoPlayer) sumando = false;
      return;
    }
    moviendo = false;
    escalaY(maxY);
    if (auto* sonido = _sonido.get()) sonido->play();
    // With a dead player no routine is started, so `moviendo` stays false and the plates remain at
    // this end.
    if (!player->DevuelveMuerto()) startRoutine(AsignarSumando(false));
    return;
  }
  if (y > kEscalaRecogida) {
    escalaY(y - cantidadRestaY * dt);
    return;
  }
  moviendo = false;
  escalaY(kEscalaRecogida);
  if (!player->DevuelveMuerto()) startRoutine(AsignarSumando(true));
  // Cleared only at the retracted end, so that the next extension can run its full length.
  if (contactoPlayer) contactoPlayer = false;
}

eng::Routine PlataformaDobleMovible::AsignarSumando(bool valor) {
  moviendo = false;
  sumando = valor;
  // `valor` is the direction after the rest: true means the plates are retracted now and will
  // extend, hence the open rest.
  co_await eng::WaitRealSeconds{valor ? descansoAbierto : descansoCerrado};
  moviendo = true;
}
