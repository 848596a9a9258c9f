#pragma once
// The travel shared by the two path platforms (PlataformaRecorridoMovibleController, looping, and
// PlataformaRecorridoMovibleMultipleController, one-way). Child 1 of the platform holds the
// waypoints, in child order; before the first frame it is detached (keeping its world position) so
// that the waypoints stay put while the platform moves. Each physics step the platform moves
// straight towards the current waypoint by at most `speed` x the step, landing on it exactly when it
// is nearer than that; it has arrived when the squared distance is below 1e-10.
//
// The platform is moved by setting its position: with a kinematic Body on it the physics bridge
// carries it there over the step, so the player in its way is pushed rather than passed through.
// It holds while the player is dead, done with the level or frozen, and for good when no player was
// there before its first frame; without waypoints it stays where it is.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/math/math.hpp"

class PlayerController;

class PlataformaRecorrido : public eng::Behaviour {
 public:
  float speed = 1;  // world units per game second

  int DevuelveContadorPos() const { return contadorPos; }

 protected:
  static constexpr float kLlegada = 1e-10f;  // squared distance that counts as arrived

  // Takes child 1 as the waypoint holder, detaches it and aims at waypoint 0.
  void tomarRecorrido();
  // How many waypoints the holder has (0 without a holder).
  int waypointCount() const;
  // Aims at waypoint `i` (its world position now).
  void aimAt(int i);
  // Whether the player's state (or its absence) or the lack of waypoints holds the platform.
  bool held() const;
  // One step towards `end`; true when the platform stands on it.
  bool avanzar();

  eng::ObjectRef target;  // the waypoint holder
  eng::Vec3 end{};        // world position of the current waypoint
  int contadorPos = 0;
  eng::Handle<PlayerController> _player;
};
