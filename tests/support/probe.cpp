/*
 * Binds each Probe member to a field name and registers the type with the engine; mode is an int
 * described by the labels Slow and Fast.
 */
#include "support/probe.hpp"

namespace testsupport {

void Probe::describe(eng::TypeBuilder<Probe>& t) {
  t.field("flag", &Probe::flag)
      .field("number", &Probe::number)
      .field("amount", &Probe::amount)
      .field("words", &Probe::words)
      .field("where", &Probe::where)
      .field("tint", &Probe::tint)
      .choice("mode", &Probe::mode, {"Slow", "Fast"})
      .field("target", &Probe::target)
      .field("targets", &Probe::targets)
      .field("shot", &Probe::shot)
      .field("copyOf", &Probe::copyOf);
}
ENGINE_REGISTER_TYPE(Probe);

}  // namespace testsupport
