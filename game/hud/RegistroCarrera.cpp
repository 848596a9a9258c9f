/*
 * Follows a run across scene loads by comparing the part just loaded with the one expected next.
 * onStart settles whether the scene continues the run, onFrame waits for the player's completion,
 * and ParteCompletada either advances the expected part or records the result. The expectation
 * lives in a file-level variable because the behaviour's own fields belong to one scene.
 */
#include "game/hud/RegistroCarrera.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/player/PlayerController.hpp"

#include <cmath>

namespace {

// The run in progress across the scene loads of one world: the world and the part it may play next.
struct Carrera {
  int mundo = 0;
  int parte = 0;
};
Carrera carrera;

}  // namespace

void RegistroCarrera::describe(eng::TypeBuilder<RegistroCarrera>& t) { (void)t; }
ENGINE_REGISTER_TYPE(RegistroCarrera);

void RegistroCarrera::OlvidarCarrera() { carrera = {}; }

void RegistroCarrera::onStart() {
  const GameControl* gc = world().findByType<GameControl>();
  if (!gc) return;
  if (gc->parte <= 1) carrera = {gc->worldNumber, 1};
  // After part 1 of a world, parte holds 2: loading part 2 is valid, and so is reloading it after
  // a death, while jumping to part 3 drops the run.
  carreraValida = carrera.mundo == gc->worldNumber && carrera.parte == std::max(gc->parte, 1);
  if (!carreraValida) carrera = {};
}

void RegistroCarrera::onFrame() {
  if (completado) return;
  const PlayerController* player = jugador.get(world());
  if (!player || !player->DevuelveNivelCompletado()) return;
  // Set before the call, so a completion is handled once even though the player keeps reporting
  // it.
  completado = true;
  ParteCompletada();
}

void RegistroCarrera::ParteCompletada() {
  const GameControl* gc = world().findByType<GameControl>();
  if (!gc || !carreraValida) return;
  // A world with fewer than two parts counts its single part as the last.
  const bool ultima = gc->numeroPartes < 2 || gc->parte >= gc->numeroPartes;
  if (!ultima) {
    carrera.parte = std::max(gc->parte, 1) + 1;
    return;
  }
  // Cleared before the lookups, so the run is over even when the stopwatch or DataManager is
  // missing.
  carrera = {};
  const TiempoLevelController* tiempo = world().findByType<TiempoLevelController>();
  const DataManager* data = world().findByType<DataManager>();
  if (!tiempo || !data) return;
  // Time is folded into hundredths: 5 seconds and 7.9 give 500 + 7 = 507, the fraction being
  // dropped.
  const MejoresMarcas::Marca run{static_cast<int>(tiempo->DevuelveSeconds()) * 100 +
                                     static_cast<int>(std::floor(tiempo->DevuelveMiliS())),
                                 data->DevuelveIntentos()};
  MejoresMarcas marcas(MejoresMarcas::pathIn(world().dataDir()));
  resultado = marcas.RegistrarCarrera(gc->worldNumber, run);
}
