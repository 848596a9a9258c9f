// Built only by its test: the world hands out no backend, so game code that asks it for one, to
// pull a frame's input or present a list itself, must not compile.
#include "engine/core/world.hpp"

void pullsAFrame(eng::World& world) { world.backend(); }
