#include "engine/core/behaviour.hpp"

#include "engine/core/world.hpp"

namespace eng {

void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }
void Behaviour::stopAllRoutines() { world().stopRoutines(*this); }
void Behaviour::invokeRepeating(std::string_view method, float delay, float period) {
  world().invokeRepeating(*this, method, delay, period);
}
void Behaviour::cancelInvoke() { world().cancelInvokes(*this); }
Time& Behaviour::time() const { return world().time(); }

}  // namespace eng
