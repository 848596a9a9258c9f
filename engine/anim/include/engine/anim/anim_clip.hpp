#pragma once
// An animation clip: tracks that key properties of the animated object or of a child reached by a
// path of names, and events that call a method by name at given times. Clips come from content
// files (see AnimFile) and are shared read-only by every Animator that plays them.
//
// A track keys one property:
//   "localPosition", "localPosition.x" / ".y" / ".z", "rotation" (degrees about z),
//   "localScale", "localScale.x" / ".y" / ".z", "active";
//   or any registered field of a component on the target by "Type.field", with ".r .g .b .a" for
//   one channel of a colour and ".x .y .z" for one axis of a vector ("Image.color.a",
//   "Sprite.color", "Rect.anchoredPosition.x"). Writes go through the registry's field address and
//   are followed by the field's change hook.
// Keys are linear or stepped; bool, int and "active" tracks are always stepped. Sampling at or past
// the last key gives that key's value exactly, so a clip that does not loop ends on it.

#include "engine/core/registry.hpp"

#include <array>
#include <string>
#include <vector>

namespace eng {

struct AnimKey {
  float time = 0;
  std::array<float, 4> value{};  // the first AnimTrack::count entries are used
};

struct AnimTrack {
  enum class Target { Field, LocalPosition, Rotation, LocalScale, Active };

  std::string path;      // names from the animated object down to the target; "" is the object itself
  std::string property;  // as written in the file, for messages
  Target target = Target::Field;
  std::string component;             // Field: the registered type name
  const FieldInfo* field = nullptr;  // Field: the registered field
  int offset = 0;                    // first channel keyed (r g b a = 0..3, x y z = 0..2)
  int count = 1;                     // channels keyed
  bool stepped = false;
  std::vector<AnimKey> keys;  // sorted by time, at least one

  // The keyed channels at time `t` (seconds into the clip).
  std::array<float, 4> sample(float t) const;
};

struct AnimEvent {
  float time = 0;
  std::string method;
  MethodArg arg;
};

class AnimClip {
 public:
  std::string name;  // for messages: the file's name or "clip of state X"
  float length = 0;  // seconds
  bool loop = false;
  std::vector<AnimTrack> tracks;
  std::vector<AnimEvent> events;  // sorted by time

  // Seconds into the clip for a state that has played `stateTime` seconds: wraps when looping,
  // stops at the length otherwise.
  float clipTime(float stateTime) const;
};

}  // namespace eng
