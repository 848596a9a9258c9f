// Built only by the boundary test: game code that includes an area's internals must not compile.
#include "engine/physics/detail/physics_world_impl.hpp"
