#pragma once
// A repeatable door switch: each time the player enters its touch area while the switch is
// available, it turns every door of its group. The first firing hides the hint object
// "TutorialInterruptor". Layout and availability: see Interruptor.

#include "game/hazards/Interruptor.hpp"

class InterruptorController : public Interruptor {
 public:
  static void describe(eng::TypeBuilder<InterruptorController>& t);

  void CompruebaGirar() override;
};
