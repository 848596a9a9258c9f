#pragma once
// A by-type look-up kept between steps: the one-of-a-kind objects of a scene (the player, the
// stopwatch, the camera) that scenery asks for every physics step or frame. It answers what
// `World::findByType<T>()` would, yet searches only when the instance it found last no longer
// counts: destroyed, marked for destruction, or on an inactive object. A player that is destroyed
// and replaced is therefore found again in the same step as a search would find it.
//
// The one difference from a search: while the kept instance still counts, an older instance that
// becomes active again is not preferred to it. The types it is used for have one instance a scene.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

#include <memory>

template <class T>
class LiveLookup {
 public:
  T* get(const eng::World& world) {
    // The weak reference is only asked whether the instance is gone: taking a strong one each step
    // is two atomic operations on shared memory, nearly what the search itself costs.
    if (kept_ && !alive_.expired() && counts(*kept_)) return kept_;
    kept_ = world.findByType<T>();
    alive_ = kept_ ? static_cast<eng::Component*>(kept_)->weak_from_this() : std::weak_ptr<eng::Component>();
    return kept_;
  }

 private:
  static bool counts(const T& c) {
    const eng::Object& o = c.object();
    return !c.destroyed() && !o.markedForDestruction() && o.activeInHierarchy();
  }

  T* kept_ = nullptr;
  std::weak_ptr<eng::Component> alive_;  // expires with the instance
};
