#pragma once
// The quarter-turn platform: it snaps through four fixed angles, one step every `tiempoParado`
// real seconds. `direccion` 0 takes the right-hand table (-90, -180, 90, 0: a quarter turn
// clockwise each time, with x right and y up), 1 the left-hand one (90, -180, -90, 0); any other
// value turns nothing, though the index still advances. Each step first snaps the object to the
// table's absolute angle, then moves the index on, then rests. The first step comes in the first
// physics step in which the player is there and free. It holds at its angle while `parado` is set
// or the player is frozen, dead or done, and then goes on with the next angle of the table.
//
// With a kinematic Body on the object the snap goes through the physics bridge (a turn this large
// is taken at once).

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "game/flow/LiveLookup.hpp"

#include <array>

class PlayerController;

class PlataformaGiratoria1Controller : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PlataformaGiratoria1Controller>& t);

  int direccion = 0;       // 0: right-hand table, 1: left-hand table
  float tiempoParado = 1;  // rest after each step, real seconds
  bool parado = false;     // the platform does not turn

  eng::Routine Girar();
  int DevuelveContador() const { return contador; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  bool girando = false;
  int contador = 0;
  std::array<float, 4> _posicionesDireccionDer{};
  std::array<float, 4> _posicionesDireccionIzq{};
  LiveLookup<PlayerController> jugador;
};
