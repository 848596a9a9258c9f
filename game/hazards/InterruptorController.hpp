#pragma once
// A repeatable door switch: each time the player enters its touch area while the switch is
// available, it turns every door of its group. The first firing hides the hint object
// "TutorialInterruptor". Layout and availability: see DoorSwitch.

#include "game/hazards/DoorSwitch.hpp"

class InterruptorController : public DoorSwitch {
 public:
  static void describe(eng::TypeBuilder<InterruptorController>& t);

  void CompruebaGirar() override;
};
