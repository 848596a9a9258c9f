#pragma once
// A red colour switch: touched by the player (through its touch area), it makes the red portals of
// its colour set solid and the others ghosts, unless it chose red itself last time.
// Layout and the change: see ColourSwitch.

#include "game/hazards/ColourSwitch.hpp"

class InterruptorRojoController : public ColourSwitch {
 public:
  static void describe(eng::TypeBuilder<InterruptorRojoController>& t);

  void TocandoRojo();
  eng::Routine ActivarRojos();
};
