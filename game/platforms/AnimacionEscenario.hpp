#pragma once
// The common part of the real-time scenery animations (BloquesRedondosIndividual,
// BloquesRedondosDoble, VientoAnimacion): the stop check they run every physics step, and
// `PararAnimacion`, which ends every routine of the object and leaves it as it is.
//
// The stop check first copies whether the level's stopwatch (TiempoLevelController) runs into
// `comenzado`, when there is one; it fires when a player exists, `comenzado` is set and the player
// is dead, done with the level or frozen. Death and completion stop the stopwatch in the same
// moment, so in play the check fires only when the stopwatch runs again with such a flag set (play
// resumed after a death), and the animations go on through the death and completion sequences.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "game/flow/LiveLookup.hpp"

class PlayerController;
class TiempoLevelController;

class AnimacionEscenario : public eng::Behaviour {
 public:
  void PararAnimacion() { stopAllRoutines(); }

 protected:
  // The scene warning of the scene checker: without a stopwatch in the scene the stop check never
  // fires.
  static void avisoSinReloj(const eng::Object& o, const char* clase, eng::ContractReport& r);

  // The stop check; returns the player when it fires, null otherwise.
  PlayerController* debeParar();
  // The scene's player, or null.
  PlayerController* jugador() { return jugador_.get(world()); }

 private:
  bool comenzado = false;  // the stopwatch runs, as last seen
  LiveLookup<PlayerController> jugador_;
  LiveLookup<TiempoLevelController> reloj_;
};
