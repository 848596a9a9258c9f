#pragma once
// A game behaviour: a component that the frame loop calls through the hooks below.
//
// Hook contracts (see also Component):
// - onStart: once, before the behaviour's first onFrame/onPhysicsStep, at step 2 of the first frame
//   in which it is active and enabled. Every object of its scene has been created by then.
// - onPhysicsStep: every fixed physics step (0.02 s of game time), before the simulation step.
//   time().deltaTime() reads the fixed step length inside it. No calls while the time scale is 0.
// - onFrame: once a frame, after the physics steps and the repeating calls. Use time().deltaTime()
//   (game time, 0 while paused) or time().realDeltaTime().
// - onTriggerEnter / onContact: after the physics step in which a collider of this object (or of a
//   child attached to this object's body) entered a trigger area or touched a solid collider.
//   `other` is the other collider; it is valid for the duration of the call. The physics builds
//   these events only for objects holding a behaviour whose class overrides the hook (declare the
//   override protected, as here).
// Inactive objects and disabled behaviours get none of these hooks. Destroying any object inside a
// hook takes effect at the end of the frame; the object keeps working until then.

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

class Time;

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other) {}

  // Starts a routine owned by this behaviour; its first step runs now, up to its first wait.
  // Refused (with a log line) while the object is inactive.
  void startRoutine(Routine routine);
  // Ends every routine this behaviour started.
  void stopAllRoutines();
  // Calls the registered method `method` on game time after `delay` seconds, then every `period`
  // seconds (period <= 0: once).
  void invokeRepeating(std::string_view method, float delay, float period);
  void invoke(std::string_view method, float delay) { invokeRepeating(method, delay, 0.0f); }
  void cancelInvoke();

  bool started() const { return started_; }

  Time& time() const;

  // Which of the physics event hooks the class Self overrides (EventHooks bits), for the registry.
  template <class Self>
  static constexpr std::uint8_t eventHooksOf();
  // Which of onStart, onPhysicsStep and onFrame the class Self overrides (FrameHooks bits).
  template <class Self>
  static constexpr std::uint8_t frameHooksOf();

 protected:
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onTriggerEnter(Collider& other) { (void)other; }
  virtual void onContact(Collider& other) { (void)other; }

 private:
  friend class World;
  bool started_ = false;
};

namespace detail {
// Names the hooks as members of a class derived from T: the type of the pointer says which class
// declared the one that runs.
template <class T>
struct HookProbe : T {
  static constexpr bool triggerEnter =
      !std::is_same_v<decltype(&HookProbe::onTriggerEnter), void (Behaviour::*)(Collider&)>;
  static constexpr bool contact =
      !std::is_same_v<decltype(&HookProbe::onContact), void (Behaviour::*)(Collider&)>;
  static constexpr bool start = !std::is_same_v<decltype(&HookProbe::onStart), void (Behaviour::*)()>;
  static constexpr bool physicsStep =
      !std::is_same_v<decltype(&HookProbe::onPhysicsStep), void (Behaviour::*)()>;
  static constexpr bool frame = !std::is_same_v<decltype(&HookProbe::onFrame), void (Behaviour::*)()>;
};
}  // namespace detail

template <class Self>
constexpr std::uint8_t Behaviour::eventHooksOf() {
  using Probe = detail::HookProbe<Self>;
  return static_cast<std::uint8_t>((Probe::triggerEnter ? EventHooks::kTriggerEnter : 0) |
                                   (Probe::contact ? EventHooks::kContact : 0));
}

template <class Self>
constexpr std::uint8_t Behaviour::frameHooksOf() {
  using Probe = detail::HookProbe<Self>;
  return static_cast<std::uint8_t>((Probe::start ? FrameHooks::kStart : 0) |
                                   (Probe::physicsStep ? FrameHooks::kPhysicsStep : 0) |
                                   (Probe::frame ? FrameHooks::kFrame : 0));
}

}  // namespace eng
