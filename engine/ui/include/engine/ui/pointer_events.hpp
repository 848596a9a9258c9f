#pragma once
// Binds the pointer's press and release on a UI element to methods, by name, of the behaviours on
// the same object, or on the object that `target` names (the first component there that registers
// a method of that name gets the call). Bound methods take no parameter. An empty name binds
// nothing.
//
// When they are called (by UiSystem, at the start of the frame, before any onStart or onFrame):
// - onPointerDown: the pointer went down on this element: it was the front-most raycast target
//   under the pointer, or that target's nearest ancestor with a PointerEvents.
// - onPointerUp: the pointer that went down on this element was released, wherever it is now.
// - onClick: right after onPointerUp, when the release happened over this same element.
// A disabled PointerEvents, or one on an inactive object, takes no press and hears no release.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <string>
#include <string_view>

namespace eng {

class PointerEvents : public Component {
 public:
  static void describe(TypeBuilder<PointerEvents>& t);

  std::string onPointerDown;
  std::string onPointerUp;
  std::string onClick;
  // The object whose behaviours get the calls; none: this object.
  ObjectRef target;

  // Calls a bound method; a name that nothing on the object registers is logged and skipped.
  void send(std::string_view method) const;
  // The component on the receiving object that would take a call of `method`, or null.
  Component* receiverOf(std::string_view method) const;
  const Object& receivingObject() const;
  // "this object", or the target's path, for messages.
  std::string receiverName() const;
};

}  // namespace eng
