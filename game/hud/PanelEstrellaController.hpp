#pragma once
// The star panel of the level complete screen. It has no behaviour of its own: the player's
// completion sets the trigger "IniciarEstrellas" on the Animator of this object (child 1 of
// "CanvasLevelComplete"), whose animation shows the stars and calls the star sound as events.
// The class marks the panel so that the scene checker can hold the screen to that layout.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

class PanelEstrellaController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PanelEstrellaController>& t);
};
