#pragma once
// A blue colour switch: touched by the player (through its touch area), it makes the blue portals of
// its colour set solid and the others ghosts, unless it chose blue itself last time. The first accepted touch
// hides the hint object "TutorialInterruptorColor". Layout and the change: see ColourSwitch.

#include "game/hazards/ColourSwitch.hpp"

class InterruptorAzulController : public ColourSwitch {
 public:
  static void describe(eng::TypeBuilder<InterruptorAzulController>& t);

  void TocandoAzul();
  eng::Routine ActivarAzules();
};
