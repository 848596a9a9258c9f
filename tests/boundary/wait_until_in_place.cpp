// Built only by its compile-error test: a WaitUntil written in place inside co_await must not
// compile (g++ 12 destroys it twice when its predicate captures something with a destructor).
#include "engine/core/behaviour.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/routine.hpp"

eng::Routine waitsInPlace(eng::ObjectRef target) {
  co_await eng::WaitUntil{[target] { return !target; }};
}
