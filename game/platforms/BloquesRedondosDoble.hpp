#pragma once
// The alternating block groups: child 0 is group 1, child 1 group 2. They take turns with an
// empty phase between turns, `tiempoEntreAparicion` real seconds each: as authored, none, group 1,
// none, group 2, none, group 1, and so on. The blinking runs on real time, through pauses and while
// the level opens; the stop check of AnimacionEscenario ends it for good, leaving the groups as
// they are.

#include "engine/core/object_ref.hpp"
#include "game/platforms/AnimacionEscenario.hpp"

class BloquesRedondosDoble : public AnimacionEscenario {
 public:
  static void describe(eng::TypeBuilder<BloquesRedondosDoble>& t);

  float tiempoEntreAparicion = 1;  // length of every phase, real seconds

  eng::Routine AnimacionBloques();

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  void mostrar(bool grupo1, bool grupo2);

  eng::ObjectRef bloques1, bloques2;
  int contador = 0;    // the group shown next: 0 = group 1, 1 = group 2
  bool cambio = true;  // the next phase is the empty one
};
