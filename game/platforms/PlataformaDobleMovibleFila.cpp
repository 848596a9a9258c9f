/*
 * Drives up to three plate pairs with one small state machine per pair, stepped in physics steps.
 * A repeating check releases pair 1, and a chain of routines releases each later pair a fixed
 * delay after the one before. The pairs share `maxY`, the contact flag and the open rest, which
 * depends on pair 1 alone.
 */
#include "game/platforms/PlataformaDobleMovibleFila.hpp"

#include "engine/core/world.hpp"
#include "game/player/PlayerController.hpp"

void PlataformaDobleMovibleFila::checkLayout(const eng::Object& o, std::size_t pares, const char* clase,
                                             eng::ContractReport& r) {
  if (o.childCount() < pares) {
    r.fail(o, std::string(clase) + " needs the holders of its " + std::to_string(pares) +
                  " plate pairs as children 0 to " + std::to_string(pares - 1) + ", found " +
                  std::to_string(o.childCount()));
    // The loop below dereferences each holder, so it must not run when some are absent.
    return;
  }
  for (std::size_t k = 0; k < pares; ++k)
    if (o.child(k)->childCount() < 2)
      r.fail(*o.child(k), "the holder of pair " + std::to_string(k + 1) + " of " + clase +
                              " needs plate A and plate B as children 0 and 1");
}

void PlataformaDobleMovibleFila::onStart() {
  for (std::size_t k = 0; k < pares_; ++k) {
    const eng::Object* holder = object().child(k);
    par_[k].platA = holder ? holder->child(0) : nullptr;
    par_[k].platB = holder ? holder->child(1) : nullptr;
  }
  // Read before the collapse on the next line; the height of pair 1 serves for all pairs.
  if (par_[0].platA) maxY = par_[0].platA->localScale().y;
  for (std::size_t k = 0; k < pares_; ++k) escalaY(par_[k], kEscalaRecogida);
  // The string has to match the method name registered in `describeFila`.
  invokeRepeating("ComprobarMover", kPrimerComprobar, kPeriodoComprobar);
}

void PlataformaDobleMovibleFila::escalaY(Par& p, float y) { escalaY(p.platA.get(), p.platB.get(), y); }

void PlataformaDobleMovibleFila::escalaY(eng::Object* a, eng::Object* b, float y) {
  for (eng::Object* plato : {a, b})
    if (plato) {
      eng::Vec3 s = plato->localScale();
      s.y = y;
      plato->setLocalScale(s);
    }
}

void PlataformaDobleMovibleFila::ComprobarMover() {
  if (!par_[0].movida || !tiempoEsperado) return;
  // Lowered at once so that the next cycle has to wait for `EsperarTiempo`, which pair 1 starts
  // when it parks.
  tiempoEsperado = false;
  par_[0].movida = false;
  par_[0].moviendo = true;
  par_[0].sumando = true;
  startRoutine(MoverPlat2());
}

// Indices are 0-based, so 1 is the second pair.
eng::Routine PlataformaDobleMovibleFila::MoverPlat2() { return moverPlat(1); }

eng::Routine PlataformaDobleMovibleFila::moverPlat(std::size_t par) {
  co_await eng::WaitRealSeconds{tiempoEntrePlats};
  Par& p = par_[par];
  p.movida = false;
  p.sumando = true;
  p.moviendo = true;
  // With `tiempoEntrePlats` 0.5, pair 2 starts 0.5 s after pair 1 and pair 3 about 1 s after it;
  // the last pair ends the chain.
  if (par + 1 < pares_) startRoutine(moverPlat(par + 1));
}

eng::Routine PlataformaDobleMovibleFila::asignarSumando(std::size_t par, bool valor) {
  // The rest is the closed one whatever `valor` is; the open rest belongs to the whole row and is
  // timed in `EsperarTiempo`.
  co_await eng::WaitRealSeconds{descansoCerrado};
  par_[par].sumando = valor;
  par_[par].moviendo = true;
}

eng::Routine PlataformaDobleMovibleFila::EsperarTiempo() {
  co_await eng::WaitRealSeconds{descansoAbierto};
  tiempoEsperado = true;
}

void PlataformaDobleMovibleFila::AsignarContactoPlayer(bool) { contactoPlayer = true; }

void PlataformaDobleMovibleFila::onPhysicsStep() {
  const auto* player = jugador.get(world());
  if (!player || player->DevuelveNivelCompletado() || player->DevuelvePausado()) return;
  const float dt = time().deltaTime();
  for (std::size_t k = 0; k < pares_; ++k) paso(k, dt);
}

void PlataformaDobleMovibleFila::paso(std::size_t par, float dt) {
  Par& p = par_[par];
  // A parked pair still has `moviendo` set; `movida` is what keeps it out of the step until it is
  // released again.
  if (!p.moviendo || p.movida) return;
  // Looked up once a step.
  eng::Object* const a = p.platA.get();
  if (!a) return;
  eng::Object* const b = p.platB.get();
  const float y = a->localScale().y;
  if (p.sumando) {
    if (y < maxY) {
      escalaY(a, b, y + cantidadSumaY * dt);
      // The flag is left set here so that the other pairs still extending also turn back in their
      // own steps.
      if (contactoPlayer) p.sumando = false;
      return;
    }
    escalaY(a, b, maxY);
    p.moviendo = false;
    // `moviendo` was cleared just above, so this routine is started once per closing.
    startRoutine(asignarSumando(par, false));
    return;
  }
  if (y > kEscalaRecogida) {
    escalaY(a, b, y - cantidadRestaY * dt);
    return;
  }
  // Parking leaves `moviendo` alone and marks the pair as ready for release.
  p.movida = true;
  escalaY(a, b, kEscalaRecogida);
  // Only pair 1 times the open rest, so later pairs may still be moving while it runs.
  if (par == 0) startRoutine(EsperarTiempo());
  // The first pair to park, whichever it is, ends the contact for the whole row.
  if (contactoPlayer) contactoPlayer = false;
}
