/*
 * Each frame the pointer is measured against two anchors. The steering anchor stays put until the
 * drag is long enough, so slow drags add up, while the dash anchor moves on with each pressed
 * frame and so measures speed. Steering goes to the player during the press; a dash waits for the
 * release and takes the last steering angle.
 */
#include "game/player/TouchController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/player/PlayerController.hpp"

#include <cmath>

eng::ObjectRef TouchController::_instantiate;

void TouchController::describe(eng::TypeBuilder<TouchController>&) {}
ENGINE_REGISTER_TYPE(TouchController);

void TouchController::AsignarPlayer(PlayerController* player) {
  _player = player;
  contador = 0;
  touching = false;
}

void TouchController::onCreate() {
  // A kept instance of another world (tests run several in turn) does not count.
  if (eng::Object* kept = _instantiate.get(); kept && &kept->world() == &world() && kept != &object()) {
    // Keeps onStart and onFrame idle should they still run after the destroy request.
    duplicado = true;
    world().destroy(object());
    return;
  }
  _instantiate = &object();
  object().keepAcrossLoads();
}

void TouchController::onStart() {
  if (duplicado) return;
  if (auto* player = world().findByType<PlayerController>()) _player = player;
}

void TouchController::onFrame() {
  if (duplicado) return;
  PlayerController* player = _player.get();
  if (!player || player->DevuelveNivelCompletado()) return;
  if (player->DevuelvePausado()) return;

  const eng::Pointer& pointer = world().pointer();
  // A press that a button of the interface took (the pause button, the resume control) is the
  // button's, not a steering touch: play sees the pointer as up until it is released.
  if (!ui) ui = world().findSystem<eng::UiSystem>();
  const bool uiPress = ui && ui->pressedObject();
  if (pointer.down && !uiPress) {
    touching = true;
    if (!primerToque) {
      primerToque = true;
      primeraPosDash = pointer.position;
    }
    // A zero count means a new anchor. At 3 pixels a frame from x = 100, 103 is too near, 106
    // steers at 0 degrees, and 109 becomes the next anchor.
    if (contador == 0) primeraPos = pointer.position;
    ultimaPos = pointer.position;
    ultimaPosDash = pointer.position;
    if (eng::Vec2::distance(primeraPos, ultimaPos) > kUmbralArrastre) {
      angle = std::atan2(pointer.position.y - primeraPos.y, pointer.position.x - primeraPos.x) * 180.0f /
              3.1415927f;
      player->AsignarTocando(angle);
      contador = 0;
    } else {
      ++contador;
    }
    if (eng::Vec2::distance(primeraPosDash, ultimaPosDash) > kUmbralSwipe) {
      swipeHecho = true;
      startRoutine(LimpiarSwipe());
    }
    primeraPosDash = ultimaPosDash;
    return;
  }

  player->QuitarTocando();
  contador = 0;
  touching = false;
  // primerToque is still set only in the first unpaused frame after a press, so holding the
  // pointer up cannot dash again.
  if (!player->DevuelveDash() && primerToque && swipeHecho) {
    player->CrearDash(angle);
    swipeHecho = false;
  }
  primerToque = false;
}

eng::Routine TouchController::LimpiarSwipe() {
  co_await eng::WaitRealSeconds{kDuracionSwipe};
  swipeHecho = false;
}
