#pragma once
// Clip and controller files of content/anims/. Both are read strictly: the first mistake stops
// the load with a message naming the file, the state, the clip, the track and the key.
//
// A clip, NAME.json:
//   {"format": "starwisp-clip", "version": 1,
//    "length": 0.5,          seconds; default: the time of the last key or event
//    "loop": false,
//    "tracks": [{"path": "Panel/Glow",  optional, names of children from the animated object
//                "property": "Image.color.a",          see AnimClip for what can be keyed
//                "interpolation": "linear" | "step",   default linear
//                "keys": [[0, 0], [0.5, 1]]}],         [time, value]; a value is a number,
//                           true/false ("active", bool fields), [x, y(, z)] or [r, g, b(, a)] for
//                           a whole vector or colour, or a colour as "#RRGGBB" / "#RRGGBBAA"
//    "events": [{"time": 0.5, "method": "IniciarSonidoEstrella", "arg": 1}]}   arg optional
//
// A controller (the `controller` of an Animator), NAME.json:
//   {"format": "starwisp-animator", "version": 1,
//    "parameters": [{"name": "Posicion", "type": "bool" | "int" | "float" | "trigger", "default": 0}],
//    "states": [{"name": "Closed", "clip": "DoorClosed" (a clip file) or {...} (a clip written in
//                place, without format and version) or absent (keys nothing), "speed": 1}],
//    "default": "Closed",     default: the first state
//    "transitions": [{"from": "Closed" or "any", "to": "Open",
//                     "when": [{"parameter": "Posicion", "equals": 1}],
//                     "afterClipEnd": false}]}
//   A condition is "equals" / "notEquals" / "greater" / "less" a value (bools: "equals" only;
//   floats: "greater" / "less" only), or, for a trigger, the parameter alone: the trigger is set.
//   Taking a transition resets the triggers of its conditions. "afterClipEnd" also waits until the
//   state's clip has played once through; a transition needs conditions, that, or both.

#include <memory>
#include <string>

namespace eng {

class AnimClip;
class AnimController;

class AnimFile {
 public:
  static constexpr int kFormatVersion = 1;

  // The controller `name` of `folder` (content/anims) with the clips it uses; null with `error`
  // saying what is wrong.
  static std::shared_ptr<const AnimController> loadController(const std::string& folder,
                                                              const std::string& name, std::string& error);
  // A clip from the text of a clip file (`file` names it in messages).
  static std::shared_ptr<const AnimClip> parseClip(const std::string& file, const std::string& text,
                                                   std::string& error);
};

}  // namespace eng
