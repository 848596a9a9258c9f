#pragma once
// References that outlive what they point to: they read as null once the object is destroyed.
// Each keeps the raw pointer beside its weak one and gives it while the object lives, which asks
// only whether the weak one expired (no lock, no count taken and given back on every look).

#include "engine/core/fwd.hpp"

#include <memory>
#include <string>

namespace eng {

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object* object);  // NOLINT: a raw object converts implicitly
  ObjectRef(std::weak_ptr<Object> w) : ptr_(std::move(w)), raw_(ptr_.lock().get()) {}

  Object* get() const { return ptr_.expired() ? nullptr : raw_; }
  Object* operator->() const { return get(); }
  Object& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  bool operator==(const Object* o) const { return get() == o; }

 private:
  std::weak_ptr<Object> ptr_;
  Object* raw_ = nullptr;
};

// A weak reference to a component of a given type.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* c);  // NOLINT
  T* get() const { return ptr_.expired() ? nullptr : raw_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::weak_ptr<Component> ptr_;
  T* raw_ = nullptr;
};

// What can be copied into the scene: a prefab by name, or an object of the scene.
struct Template {
  std::string prefab;
  ObjectRef object;
  bool empty() const { return prefab.empty() && !object; }
};

}  // namespace eng
