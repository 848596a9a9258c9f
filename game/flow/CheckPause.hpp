#pragma once
// The one place through which the game stops and restarts game time (the in-game pause) and
// freezes and releases the player (the hold while a level opens). Callers reach it through
// CheckPause::instance(), the most recently created one.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

class CheckPause : public eng::Behaviour {
 public:
  static eng::ObjectRef _instance;
  // The CheckPause on `_instance`, or null when there is none.
  static CheckPause* instance();

  bool juegoPausado = false;

  // Time scale 0 / 1.
  void PausarJuego();
  void RenaudarJuego();
  // PlayerController.AsignarPausa(true / false), when there is a player.
  void PausarPlayer();
  void RenaudarPlayer();

  static void describe(eng::TypeBuilder<CheckPause>& t);

 protected:
  void onCreate() override;
};
