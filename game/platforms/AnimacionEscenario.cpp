/*
 * Decides when a scenery animation has to stop, from the stopwatch state and the player's flags,
 * and warns about scenes in which that stop could not happen.
 */
#include "game/platforms/AnimacionEscenario.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/hud/TiempoLevelController.hpp"
#include "game/player/PlayerController.hpp"

void AnimacionEscenario::avisoSinReloj(const eng::Object& o, const char* clase, eng::ContractReport& r) {
  if (!r.checkingScene()) return;  // a prefab checked on its own
  // One stopwatch anywhere below any root is enough to keep the warning away.
  for (const eng::Object* root : r.sceneRoots())
    if (root->getBehaviourInChildren<TiempoLevelController>()) return;
  r.warn(o, std::string(clase) +
                ": the scene has no TiempoLevelController, so the blinking never stops when the player dies "
                "or completes the level");
}

PlayerController* AnimacionEscenario::debeParar() {
  // Without a stopwatch `comenzado` keeps its last value, which is false from the start, so the
  // check below returns null.
  if (const auto* reloj = reloj_.get(world())) comenzado = reloj->DevuelveTiempoIniciado();
  auto* player = jugador();
  if (!player || !comenzado) return nullptr;
  const bool parar =
      player->DevuelveNivelCompletado() || player->DevuelveMuerto() || player->DevuelvePausado();
  return parar ? player : nullptr;
}
