#pragma once
// A component of a given class on an object, kept between steps: what `Object::getBehaviour<T>()`
// answers, searched for again only when asked about another object or once the one kept is
// destroyed. A search casts each of the object's components in turn, which the steps and frames
// that ask every time cannot afford. An object without one is searched every time, so that one
// added later is found.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/object_ref.hpp"

template <class T>
class KeptComponent {
 public:
  T* on(const eng::Object* o) {
    if (!o) return nullptr;
    // A destroyed object's components go with it, so the handle also tells an object made later at
    // the same address from the one asked about before.
    if (T* kept = kept_.get(); kept && o == of_ && !kept->destroyed()) return kept;
    of_ = o;
    T* found = o->getBehaviour<T>();
    kept_ = found;
    return found;
  }

 private:
  const eng::Object* of_ = nullptr;
  eng::Handle<T> kept_;
};
