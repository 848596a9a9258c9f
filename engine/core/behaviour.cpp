/*
 * Forwards to the world with the behaviour itself as the key for stopping and cancelling; world()
 * goes through the owning object, so the behaviour must be attached first.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/world.hpp"

namespace eng {

void Behaviour::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }
void Behaviour::stopAllRoutines() { world().scheduler_.stop(*this); }
void Behaviour::invokeRepeating(std::string_view method, float delay, float period) {
  world().scheduler_.invokeRepeating(*this, method, delay, period);
}
void Behaviour::cancelInvoke() { world().scheduler_.cancelInvokes(*this); }
Time& Behaviour::time() const { return world().time(); }

}  // namespace eng
