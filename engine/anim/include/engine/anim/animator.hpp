#pragma once
// Plays an animation state machine on its object (component "Animator"). Content sets `controller`
// (a file of content/anims/, see AnimFile) and `useRealTime`.
//
// Once a frame, after every behaviour's onFrame (AnimSystem::lateFrame), an enabled Animator on an
// active object:
//   1. enters the default state on its first update, or advances the current state's time by the
//      frame's game time (real time when `useRealTime`) times the state's speed;
//   2. calls the clip's events whose times it passed (an event at 0 fires on entering the state),
//      by name, on every component of its own object that registered that method;
//   3. takes at most one transition whose conditions hold (any-state transitions first): the old
//      state's values at its final time are written first, so a clip that ends as it is left
//      still reaches its last keys; the new state starts at 0;
//   4. writes the current state's values.
// Disabling the component (or deactivating its object) freezes it where it is; enabling it again
// goes on from there. Parameters can be set and read at any time. play(state) switches at once;
// its values are written at the next update (the same frame when called from a behaviour).

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AnimController;
class AnimClip;
struct AnimTrack;
enum class AnimParamType;

class Animator : public Component {
 public:
  static void describe(TypeBuilder<Animator>& t);

  Animator() = default;
  // Copies the settings and the parameters' values; the copy starts in its default state.
  Animator(const Animator& other);

  std::string controller;
  bool useRealTime = false;

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name);
  void setInt(std::string_view name, int value);
  int getInt(std::string_view name);
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  // Switches to the state at once, from its start; an unknown name is reported and changes nothing.
  void play(const std::string& state);
  // "" until the controller is loaded.
  const std::string& currentState();
  // Seconds the current state has played (scaled by its speed); a looping state counts its first
  // play-through, then goes round its second.
  float stateTime() const { return time_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class AnimSystem;
  // Where a track of the current state writes; resolved on entering the state.
  struct Binding {
    ObjectRef target;
    std::weak_ptr<Component> component;  // Field tracks
    bool ok = false;
  };

  void update(float dt);
  bool ensureLoaded();
  int param(std::string_view name, AnimParamType type, const char* call);
  void enter(int state);
  bool tryTransition();
  void fireEvents(float from, float to);
  void apply();
  void bind();
  void write(const AnimTrack& track, Binding& b, const std::array<float, 4>& v);
  void reportOnce(const std::string& key, const std::string& message);

  std::shared_ptr<const AnimController> ctrl_;
  std::string loadedName_;
  bool loadFailed_ = false;
  std::vector<float> values_;  // one per parameter of the controller
  int state_ = -1;
  float time_ = 0;
  float eventsDoneTo_ = -1;    // state time up to which events have fired; < 0: none yet
  std::uint64_t entries_ = 0;  // grows on every state entry (events check it to stop early)
  std::vector<Binding> bindings_;
  std::vector<std::string> reported_;
};

}  // namespace eng
