// Built only by the boundary test: game code that includes SDL must not compile.
#include <SDL2/SDL.h>
