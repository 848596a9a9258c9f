#pragma once
// The one-way path platform: it travels waypoint 0, ..., last once, stops there and reports its run
// complete (the travel is PlataformaRecorrido's). It moves only when told to by `AsignarMover`, as
// the group coordinator PlataformaRecorridoMultipleGestor does for all its platforms at once; a
// platform standing at its last waypoint then travels straight back to waypoint 0 and on. Without
// waypoints its run stays complete, so that its group is not held up.

#include "game/platforms/PlataformaRecorrido.hpp"

class PlataformaRecorridoMovibleMultipleController : public PlataformaRecorrido {
 public:
  static void describe(eng::TypeBuilder<PlataformaRecorridoMovibleMultipleController>& t);

  // Starts a run from waypoint 0.
  void AsignarMover();
  bool DevuelveRecorridoCompleto() const { return recorridoCompleto; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  bool mover = false;
  bool recorridoCompleto = true;  // the run is complete, or none has started yet
};
