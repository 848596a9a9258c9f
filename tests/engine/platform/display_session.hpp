#pragma once
// Window tests keep SDL's video subsystem started for the whole test run. When video quits, SDL
// unloads the X11 libraries it loaded, and what those libraries (and D-Bus) still hold turns into
// leaks that the sanitizer build reports at exit; none of it is the engine's memory.

#include <SDL.h>

namespace testsupport {

inline void keepVideoForTheRun() {
  [[maybe_unused]] static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace testsupport
