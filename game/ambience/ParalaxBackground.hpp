#pragma once
// A background layer that moves against the player's vertical motion for a sense of depth: every
// frame in which the player's y changes, the layer moves by that change × -`paralaxSpeed` (down when
// the player goes up). The player's y is followed even while `paralax` is off, so switching it on
// never makes the layer jump. Without a player before the layer's first frame it never moves.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

class ParalaxBackground : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<ParalaxBackground>& t);

  bool paralax = false;
  float paralaxSpeed = 0;

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  eng::ObjectRef playerTransform;
  float lastPosY = 0;
};
