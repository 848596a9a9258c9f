#pragma once
// A player in an otherwise empty world and the hazards' prefabs placed around it; touch areas are
// entered by moving them onto the player and left by moving them away.

#include "engine/core/world.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <string>

namespace hazardtest {

class HazardTest : public playtest::GameplayTest {
 protected:
  eng::Object& place(const std::string& prefab, eng::Vec2 at, eng::Object* parent = nullptr,
                     const char* name = nullptr) {
    eng::Object* o =
        world().instantiate(eng::Template{.prefab = prefab, .object = {}}, {at.x, at.y}, 0, parent);
    EXPECT_NE(o, nullptr) << prefab;
    if (name) o->setName(name);
    return *o;
  }
  // Runs frames until at least `n` physics steps have run (the headless frame is 1/60 s).
  void steps(int n) {
    const double end = world().time().gameTime() + n * eng::Time::kFixedStep;
    while (world().time().gameTime() + 1e-9 < end) frame();
    frame();
  }
  // Puts `area` on the player for a few steps, then far away, so that the next touch enters again.
  void touch(eng::Object& area) {
    area.setPosition(player()->object().position());
    steps(2);
    area.setPosition({50, 50, 0});
    steps(2);
  }
};

}  // namespace hazardtest
