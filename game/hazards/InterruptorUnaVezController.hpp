#pragma once
// A one-shot door switch: the first time the player enters its touch area while it is available,
// it turns every door of its group, then hides every child of the switch (the gem included) and
// its touch area (child 1 of the assembly), so that it can never fire again. It leaves the hint
// objects alone. Layout and availability: see DoorSwitch.

#include "game/hazards/DoorSwitch.hpp"

class InterruptorUnaVezController : public DoorSwitch {
 public:
  static void describe(eng::TypeBuilder<InterruptorUnaVezController>& t);

  void CompruebaGirar() override;
};
