#pragma once
// The routines and repeating calls of a world's behaviours, and when each is due. The world owns
// one and calls it at fixed points of the frame: runInvokes() at step 4 (repeating calls, on game
// time), runRoutines() at step 5 (routines whose waits are over), sweep() at step 6 (dropping what
// has ended, after destruction). A routine or a repeating call belongs to its behaviour: the world
// stops them when the behaviour is destroyed, and the behaviour may stop its own.

#include "engine/core/routine.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class Behaviour;
class Time;
struct MethodInfo;

class Scheduler {
 public:
  explicit Scheduler(const Time& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Takes the routine over and runs its first step now, up to its first wait. The caller has
  // checked that `owner` may start one.
  void start(Behaviour& owner, Routine::Handle routine);
  // Ends every routine of `owner`; one that is running ends when its current step returns.
  void stop(const Behaviour& owner);
  // Resumes, in start order, every routine whose wait began in an earlier frame and is over.
  // Routines started meanwhile wait for the next frame.
  void runRoutines();

  // Calls `method` of `owner` on game time after `delay` seconds, then every `period` seconds
  // (period <= 0: once). A name the owner's type does not register is refused with a log line.
  void invokeRepeating(Behaviour& owner, std::string_view method, float delay, float period);
  void cancelInvokes(const Behaviour& owner);
  // Makes the calls that are due; a call that falls due several times in one frame is made once.
  // The calls of an inactive object are skipped; their schedule goes on.
  void runInvokes();

  // Drops the routines and calls that have ended or were stopped.
  void sweep();
  // Destroys every routine without resuming it (the world's teardown).
  void clear();

 private:
  struct RoutineEntry;
  struct InvokeEntry {
    Behaviour* owner;
    const MethodInfo* method;
    double next;
    float period;
    bool dead = false;
  };

  void resume(RoutineEntry& entry);

  const Time& time_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<InvokeEntry> invokes_;
};

}  // namespace eng
