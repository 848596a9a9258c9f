#pragma once
// A component of a given class on an object, kept between steps: what `Object::getBehaviour<T>()`
// answers, searched for again only when asked about another object or once the one kept is
// destroyed. A search casts each of the object's components in turn, which the steps and frames
// that ask every time cannot afford. An object without one is searched every time, so that one
// added later is found.

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

#include <memory>

template <class T>
class KeptComponent {
 public:
  T* on(const eng::Object* o) {
    if (!o) return nullptr;
    // A destroyed object's components go with it, so the weak reference also tells an object made
    // later at the same address from the one asked about before.
    if (kept_ && o == of_ && !alive_.expired() && !kept_->destroyed()) return kept_;
    of_ = o;
    kept_ = o->getBehaviour<T>();
    alive_ = kept_ ? static_cast<eng::Component*>(kept_)->weak_from_this() : std::weak_ptr<eng::Component>();
    return kept_;
  }

 private:
  const eng::Object* of_ = nullptr;
  T* kept_ = nullptr;
  std::weak_ptr<eng::Component> alive_;
};
