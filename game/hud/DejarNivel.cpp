/*
 * Resets the run data in DataManager, has GameControl restart the world or return to the menu, and
 * then undoes a pause, skipping whichever of these objects the scene does not hold.
 */
#include "game/hud/DejarNivel.hpp"

#include "engine/core/world.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/player/PlayerController.hpp"

void DejarNivel(eng::World& w, DestinoNivel destino) {
  if (DataManager* data = w.findByType<DataManager>()) {
    data->AsignarMuerto(false);
    data->ReiniciarIntentos();
    data->AsignarTiempoCambioParteMiliS(0);
    data->AsignarTiempoCambioParteSeconds(0);
    data->AsignarTiempoCambioParteMinutes(0);
  }
  if (GameControl* gc = w.findByType<GameControl>()) {
    if (destino == DestinoNivel::PrimeraParte)
      gc->ReiniciarMundo();
    else
      gc->VolverMenu();
  }
  auto* audio = w.findByType<AudioEscenarioController>();
  // The player is frozen before the pause is lifted, so it is already held when game time resumes.
  if (CheckPause* pause = CheckPause::instance(); pause && pause->juegoPausado) {
    if (auto* player = w.findByType<PlayerController>()) player->CongelarPlayer();
    pause->RenaudarJuego();
    if (audio) audio->RenaudarMusica();
  }
  // Comes after the resume above, so that RenaudarMusica cannot start the track again once it is
  // stopped.
  if (audio) audio->QuitarCancion();
}
