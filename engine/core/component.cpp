/*
 * Works out whether a component is live and calls onEnable or onDisable only when that changes.
 */
#include "engine/core/component.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace eng {

World& Component::world() const { return object_->world(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  refreshLive();
}

void Component::refreshLive() {
  const bool live =
      enabled_ && created_ && !destroyed_ && object_ && object_->inWorld_ && object_->activeInHierarchy();
  if (live == live_) return;
  // Stored before the hook runs, so a setEnabled call inside the hook compares against the new
  // state.
  live_ = live;
  if (live)
    onEnable();
  else
    onDisable();
}

}  // namespace eng
