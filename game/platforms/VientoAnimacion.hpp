#pragma once
// The wind area: an AreaEffector on the object pushes the bodies inside it (its direction and
// strength are level content); children 0 to n-2 are marker positions, in marching order, and the
// last child is the light bar, which moves to the next marker every 0.25 real seconds (taking the
// marker's local x and y, keeping its own z) to show the wind. The march ends by itself after the
// first move that finds the player dead or done, or no player at all.
//
// Stop check (AnimacionEscenario's condition), every physics step while it holds: the effector's
// strength goes to 0, the player's body stops dead and the march ends.

#include "engine/core/object_ref.hpp"
#include "game/platforms/AnimacionEscenario.hpp"

class VientoAnimacion : public AnimacionEscenario {
 public:
  static void describe(eng::TypeBuilder<VientoAnimacion>& t);

  static constexpr float kPaso = 0.25f;  // real seconds between moves of the bar

  eng::Routine AnimacionViento();
  int DevuelveContador() const { return contador; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  int contador = 0;  // the marker the bar moves to next
  eng::ObjectRef barraClara;
};
