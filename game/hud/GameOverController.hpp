#pragma once
// The death handler of a level: the player's death sequence calls IniciarGameOver, which reloads
// the part (GameControl.levelName) with the basic fade. Without a GameControl nothing happens.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class GameOverController : public eng::Behaviour {
 public:
  void IniciarGameOver();

  static void describe(eng::TypeBuilder<GameOverController>& t);
};
