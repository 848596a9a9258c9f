#pragma once
// The orbiter: it moves its object around `center` at `degreesPerSecond` (negative: clockwise),
// at the distance it was authored from it, following the centre wherever it goes; the object's own
// rotation never changes. It holds while the player is dead or absent, keeps going after the level
// is completed and does not read the frozen flag. `PararMovimiento` stops it for good;
// `AcelerarMovimiento` makes it four times faster each time. Without a centre it stays where it is.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/math/math.hpp"
#include "game/flow/LiveLookup.hpp"

class PlayerController;

class CircularMovement : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CircularMovement>& t);

  eng::ObjectRef center;         // the object to orbit
  float degreesPerSecond = -65;  // game time

  void AcelerarMovimiento() { degreesPerSecond *= 4; }
  void PararMovimiento() { parar = true; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  eng::Vec3 v{};  // offset of the object from the centre
  bool parar = false;
  LiveLookup<PlayerController> jugador;
};
