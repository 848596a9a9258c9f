// Built only by the boundary test: game code that includes Box2D must not compile.
#include <box2d/box2d.h>
