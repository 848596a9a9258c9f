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
#include "engine/core/object_ref.hpp"
#include "engine/core/world.hpp"

template <class T>
class LiveLookup {
 public:
  T* get(const eng::World& world) {
    if (T* kept = kept_.get(); kept && counts(*kept)) return kept;
    T* found = world.findByType<T>();
    kept_ = found;
    return found;
  }

 private:
  static bool counts(const T& c) {
    const eng::Object& o = c.object();
    return !c.destroyed() && !o.markedForDestruction() && o.activeInHierarchy();
  }

  eng::Handle<T> kept_;
};
