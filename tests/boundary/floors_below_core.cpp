// Built with every build, on the links of base, math, input and the content reader alone: these
// floors sit below core, so their headers compile with no other area on the path. A header of theirs
// that reaches up (input needing core, the reader needing core's files) stops the build here.
#include "engine/base/assert.hpp"
#include "engine/input/app_events.hpp"
#include "engine/input/frame_input.hpp"
#include "engine/input/pointer.hpp"
#include "engine/math/math.hpp"
#include "engine/reader/colour.hpp"
#include "engine/reader/document.hpp"
#include "engine/reader/node.hpp"
#include "engine/reader/value.hpp"
