#pragma once
// A scene object: name, tag, active flag, transform, components and ordered children.
// Objects are created and destroyed through the World, which owns them.

#include "engine/core/component.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/tag_mask.hpp"
#include "engine/math/math.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

// Hears of every change of an object's transform, its own or an ancestor's, as it is made (the
// physics body on the object, which then follows it before the next step). `scaled`: the world
// scale may have changed as well (a new scale, or a new parent).
class TransformListener {
 public:
  virtual void transformChanged(std::uint32_t token, bool scaled) = 0;

 protected:
  ~TransformListener() = default;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object(World& world, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  World& world() const { return *world_; }
  ObjectRef ref() { return ObjectRef(weak_from_this()); }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view t) const { return tag_ == t; }
  // The tag's bit, and the tags that the trigger handlers of the behaviours ever attached here
  // react to: a trigger pair is made only when one side hears a tag of the other.
  TagMask tagBit() const { return tagBit_; }
  TagMask heardTags() const { return heardTags_; }
  // "/Root/Child/Grandchild", for messages.
  std::string path() const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Activating creates the behaviours of objects that become active for the first time.
  // Deactivating ends the routines of every behaviour below and takes colliders out.
  void setActive(bool active);

  bool markedForDestruction() const { return doomed_; }
  // Destroyed at the end of the frame (step 6), with its children.
  void destroy();
  // Keeps this root object (and its children) alive across scene loads.
  void keepAcrossLoads();
  bool keptAcrossLoads() const { return kept_; }

  // Hierarchy.
  Object* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  Object* child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Object*>& children() const { return children_; }
  // A direct child by name, or a path of names "A/B"; inactive children are found too.
  Object* find(std::string_view path) const;
  std::size_t siblingIndex() const;
  // Moves the object under `parent` (null: to the root), as the last child.
  void setParent(Object* parent, bool keepWorldPosition = true);
  bool isDescendantOf(const Object& other) const;

  // Transform, local values.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  // Euler angles in degrees; z turns in the play plane (x and y are kept but do not affect 2D drawing).
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e);
  float localRotation() const { return localEuler_.z; }
  void setLocalRotation(float degrees);
  // Both at once, as one change of the transform.
  void setLocalPose(Vec3 p, float degrees);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);

  // Transform, world values.
  Vec3 position() const;
  void setPosition(Vec3 p);
  float rotation() const;  // world z rotation in degrees
  void setRotation(float degrees);
  Vec3 eulerAngles() const;
  Vec3 lossyScale() const;  // product of the local scales up the chain
  const Affine2& worldMatrix() const;
  Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
  Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }
  // Right and up axes of the object in world space (unit vectors).
  Vec2 right() const { return Vec2::fromAngle(rotation()); }
  Vec2 up() const { return Vec2::fromAngle(rotation() + 90.0f); }
  // Grows on every change of this object's transform or of an ancestor's.
  std::uint64_t transformRevision() const { return revision_; }
  // Grows on every change of this object's own local transform or of its parent, not an ancestor's.
  std::uint64_t localTransformRevision() const { return localRevision_; }
  // Grows whenever its world scale may have changed: its own scale, an ancestor's, a new parent.
  std::uint64_t scaleRevision() const { return scaleRevision_; }
  // One listener per object (null: none); told `token` at every change that grows the revision.
  void setTransformListener(TransformListener* listener, std::uint32_t token) {
    listener_ = listener;
    listenerToken_ = token;
  }
  TransformListener* transformListener() const { return listener_; }

  // Components.
  template <class T>
  T* getBehaviour() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getBehaviours() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth first (inactive ones included).
  template <class T>
  T* getBehaviourInChildren() const {
    if (T* t = getBehaviour<T>()) return t;
    for (Object* c : children_)
      if (T* t = c->getBehaviourInChildren<T>()) return t;
    return nullptr;
  }
  // Nearest first: this object, then its parent, and so on.
  template <class T>
  T* getBehaviourInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->getBehaviour<T>()) return t;
    return nullptr;
  }
  template <class T>
  T& addComponent() {
    static_assert(RegistrableComponent<T> && !std::is_abstract_v<T>,
                  "a component class declares `static void describe(eng::TypeBuilder<T>&)` and is registered "
                  "with ENGINE_REGISTER_TYPE(T) in its .cpp");
    auto c = std::make_shared<T>();
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
  }
  // Attaches a component; it is created at once if the object is active in the hierarchy.
  Component& addComponent(std::shared_ptr<Component> component);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // The physics event hooks (EventHooks bits) that some component ever attached here overrides.
  std::uint8_t eventHooks() const { return eventHooks_; }

 private:
  friend class World;
  friend class Component;
  // `scaled`: the world scale may have changed too (a new scale or a new parent).
  void localTransformChanged(bool scaled);
  void markTransformDirty(bool scaled);
  void tagsChanged();
  void updateWorld() const;
  void detachFromParent();

  // What a physics step writes for every moving body comes first, side by side.
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  std::uint64_t revision_ = 0;
  std::uint64_t localRevision_ = 0;
  std::uint64_t scaleRevision_ = 0;
  TransformListener* listener_ = nullptr;
  std::uint32_t listenerToken_ = 0;
  mutable bool dirty_ = true;
  bool active_ = true;
  bool doomed_ = false;
  bool kept_ = false;

  Vec3 localScale_{1, 1, 1};
  mutable Affine2 worldM_;
  mutable float worldZ_ = 0;
  mutable float worldRotation_ = 0;
  mutable Vec3 worldScale_{1, 1, 1};

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool inWorld_ = false;  // false while a scene or copy is being built
  std::uint8_t eventHooks_ = 0;
  TagMask tagBit_;
  TagMask heardTags_ = 0;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace eng
