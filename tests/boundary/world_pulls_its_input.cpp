// Built only by its test: a frame runs on the input it is handed, so code that asks the world to
// run one with nothing, as if the world could pull its input from somewhere, must not compile.
#include "engine/core/world.hpp"

void runsAFrameOnNothing(eng::World& world) { world.frame(); }
