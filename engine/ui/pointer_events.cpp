/*
 * Resolves the method names bound to pointer events and calls them on the receiving object. The
 * lookup in receiverOf serves both the content contract, which reports a bad name when content is
 * checked, and send, which looks the name up afresh at each event. Both failure messages list the
 * methods that could have been bound.
 */
#include "engine/ui/pointer_events.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"

#include <string>

namespace eng {

namespace {

// What the object offers, for messages: "TocandoBotonPausa, BotonPausaTocado" or "none".
std::string methodsOn(const Object& o) {
  std::string list;
  for (const auto& c : o.components())
    for (const auto& m : c->type().methods)
      if (m.argIndex == 0) list += (list.empty() ? "" : ", ") + m.name;
  return list.empty() ? "none" : list;
}

// An empty name passes because it binds nothing; any other name must resolve through receiverOf,
// the same rule send follows.
void checkBinding(const PointerEvents& events, const char* field, const std::string& method,
                  ContractReport& report) {
  if (method.empty() || events.receiverOf(method)) return;
  report.fail(events.object(),
              std::string("component PointerEvents, field \"") + field + "\": no behaviour on " +
                  events.receiverName() + " has a method \"" + method +
                  "\" without parameters (methods here: " + methodsOn(events.receivingObject()) + ")");
}

}  // namespace

void PointerEvents::describe(TypeBuilder<PointerEvents>& t) {
  t.field("onPointerDown", &PointerEvents::onPointerDown)
      .field("onPointerUp", &PointerEvents::onPointerUp)
      .field("onClick", &PointerEvents::onClick)
      .field("target", &PointerEvents::target)
      .contract([](const PointerEvents& e, ContractReport& report) {
        checkBinding(e, "onPointerDown", e.onPointerDown, report);
        checkBinding(e, "onPointerUp", e.onPointerUp, report);
        checkBinding(e, "onClick", e.onClick, report);
      });
}
ENGINE_REGISTER_TYPE(PointerEvents);

const Object& PointerEvents::receivingObject() const {
  // When the reference yields null this object stands in, so callers get a valid object in either
  // case.
  const Object* t = target.get();
  return t ? *t : object();
}

std::string PointerEvents::receiverName() const {
  const Object* t = target.get();
  return t ? t->path() : "this object";
}

Component* PointerEvents::receiverOf(std::string_view method) const {
  for (const auto& c : receivingObject().components()) {
    // A destroyed component can still be in the list; skipping it lets a later live one take the
    // call.
    if (c->destroyed()) continue;
    const MethodInfo* m = c->type().method(method);
    // A method of this name that takes a parameter does not end the search: a later component may
    // have one without.
    if (m && m->argIndex == 0) return c.get();
  }
  return nullptr;
}

void PointerEvents::send(std::string_view method) const {
  if (method.empty()) return;
  Component* receiver = receiverOf(method);
  // Reached when the receiver was destroyed or the name or target changed after the contract
  // check.
  if (!receiver) {
    logError(object().path(), ", component PointerEvents: no behaviour on ", receiverName(),
             " has a method \"", method,
             "\" without parameters (methods here: ", methodsOn(receivingObject()),
             "); the event is dropped");
    return;
  }
  Registry::call(*receiver, method);
}

}  // namespace eng
