#pragma once
// The blinking block group: child 0 of the object is the group, shown and hidden in turn for
// `tiempoEntreAparicion` real seconds each: as authored, hidden, shown, hidden, and so on. The
// blinking runs on real time, through pauses and while the level opens; the stop check of
// AnimacionEscenario ends it for good, leaving the group as it is.

#include "engine/core/object_ref.hpp"
#include "game/platforms/AnimacionEscenario.hpp"

class BloquesRedondosIndividual : public AnimacionEscenario {
 public:
  static void describe(eng::TypeBuilder<BloquesRedondosIndividual>& t);

  float tiempoEntreAparicion = 1;  // length of every phase, real seconds

  eng::Routine AnimacionBloques();

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  eng::ObjectRef bloques1;
  bool cambio = true;  // the next phase hides the group
};
