// Built only by the boundary test: game code that includes a backend must not compile.
#include "engine/platform/headless/headless_backend.hpp"
