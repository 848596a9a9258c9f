/*
 * Keeps coroutines and timed calls in two vectors and runs what is due against the world's clocks.
 * Each step of a routine goes through resume(), which stamps the start of the next wait;
 * runRoutines() compares that stamp with the clocks. Finishing or stopping only marks an entry
 * dead and sweep() erases it later, so the index loops hold while game code starts and stops
 * things. sweep() and clear() must therefore not be called from inside a routine step or a timed
 * call.
 */
#include "engine/core/scheduler.hpp"

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"

#include <algorithm>

namespace eng {

struct Scheduler::RoutineEntry {
  Routine::Handle handle;
  Behaviour* owner = nullptr;
  // When its current wait began.
  std::uint64_t waitFrame = 0;
  double waitReal = 0;
  double waitGame = 0;
  bool running = false;
  bool cancelled = false;
  // The coroutine frame is already destroyed; the entry only waits for sweep().
  bool dead = false;
};

Scheduler::Scheduler(const Time& time) : time_(time) {}
Scheduler::~Scheduler() { clear(); }

void Scheduler::clear() {
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  invokes_.clear();
}

void Scheduler::start(Behaviour& owner, Routine::Handle routine) {
  auto entry = std::make_unique<RoutineEntry>();
  entry->handle = routine;
  entry->owner = &owner;
  // The entry lives on the heap, so e stays valid when the first step starts more routines and the
  // vector grows.
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  resume(e);
}

void Scheduler::resume(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  // A coroutine cannot be destroyed while it runs, so a stop() made from inside the step takes
  // effect here.
  if (e.cancelled || e.handle.done()) {
    e.handle.destroy();
    e.handle = {};
    e.dead = true;
    return;
  }
  e.waitFrame = time_.frameCount();
  e.waitReal = time_.realTime();
  e.waitGame = time_.gameTime();
}

void Scheduler::stop(const Behaviour& owner) {
  for (auto& e : routines_) {
    if (e->owner != &owner || e->dead) continue;
    if (e->running) {
      e->cancelled = true;  // destroyed when its current step returns
      continue;
    }
    e->handle.destroy();
    e->handle = {};
    e->dead = true;
  }
}

void Scheduler::runRoutines() {
  // Absorbs rounding in the summed clocks: a 0.5 s wait is over at 0.4999999999 s.
  constexpr double kSlack = 1e-9;
  // By index, up to the count at the start: a step may start routines and move the vector.
  for (std::size_t i = 0, n = routines_.size(); i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.dead || e.running || e.waitFrame >= time_.frameCount()) continue;
    const RoutineWait& w = e.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case RoutineWait::Kind::None:
      case RoutineWait::Kind::Frame:
        due = true;
        break;
      case RoutineWait::Kind::RealSeconds:
        due = time_.realTime() - e.waitReal + kSlack >= w.seconds;
        break;
      case RoutineWait::Kind::GameSeconds:
        due = time_.gameTime() - e.waitGame + kSlack >= w.seconds;
        break;
      case RoutineWait::Kind::Until:
        due = !w.until || w.until();
        break;
    }
    // The until condition may have stopped this routine, leaving no handle to resume.
    if (due && !e.dead) resume(*routines_[i]);
  }
}

void Scheduler::invokeRepeating(Behaviour& owner, std::string_view method, float delay, float period) {
  const MethodInfo* m = owner.type().method(method);
  if (!m) {
    logError("repeating call: no method \"", method, "\" on ", owner.type().name, " of ",
             owner.object().path());
    return;
  }
  invokes_.push_back({&owner, m, time_.gameTime() + std::max(0.0f, delay), period});
}

void Scheduler::cancelInvokes(const Behaviour& owner) {
  for (auto& i : invokes_)
    if (i.owner == &owner) i.dead = true;
}

void Scheduler::runInvokes() {
  for (std::size_t i = 0, n = invokes_.size(); i < n; ++i) {
    // Copy: a call may add repeating calls and move the vector.
    InvokeEntry e = invokes_[i];
    if (e.dead || time_.gameTime() + 1e-9 < e.next) continue;
    if (e.period > 0) {
      // Steps from the due time, not from now, so calls do not drift: due at 1.0 with period 0.1
      // and game time 1.25, it moves on to 1.3 and one call is made.
      invokes_[i].next += e.period;
      while (invokes_[i].next + 1e-9 <= time_.gameTime()) invokes_[i].next += e.period;
    } else {
      // Marked before the call: a one-time call that falls due while its object is inactive is
      // used up unmade.
      invokes_[i].dead = true;
    }
    if (e.owner->object().activeInHierarchy()) e.method->call(*e.owner, {});
  }
}

void Scheduler::sweep() {
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->dead; }),
                  routines_.end());
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& i) { return i.dead; }),
                 invokes_.end());
}

}  // namespace eng
