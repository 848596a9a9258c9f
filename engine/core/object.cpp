/*
 * Keeps a tree of objects and computes their world transforms lazily. Setters store local values
 * and mark the subtree dirty; getters of world values go through updateWorld(), which recomputes
 * from the parent down when needed. Once an object is in the world, changes of its activity or
 * parent are handed to World, which runs the component hooks. Parent and child links are raw
 * pointers and own nothing, so both ends must be cut together.
 */
#include "engine/core/object.hpp"

#include "engine/base/assert.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <algorithm>

namespace eng {

ObjectRef::ObjectRef(Object* object) {
  if (!object) return;
  ptr_ = object->weak_from_this();
  raw_ = object;
}

namespace {
TagMask untaggedBit() {
  static const TagMask bit = tagBit("Untagged");
  return bit;
}
}  // namespace

Object::Object(World& world, std::string name)
    : world_(&world), name_(std::move(name)), tagBit_(untaggedBit()) {}
Object::~Object() = default;

// The bit is refreshed before tagsChanged(), so that components told of the change already see the
// new tag's bit.
void Object::setTag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  tagBit_ = eng::tagBit(tag_);
  tagsChanged();
}

void Object::tagsChanged() {
  if (!inWorld_) return;
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->onObjectTagsChanged();
}

// Climbs from the object to its root, putting each name in front: "door" under "room" gives
// "/room/door".
std::string Object::path() const {
  std::string p;
  for (const Object* o = this; o; o = o->parent_) p.insert(0, "/" + o->name_);
  return p;
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

// Under an inactive parent the flag is merely stored, as the effective state does not change. It
// is set before World is called because activateTree() asks activeInHierarchy().
void Object::setActive(bool active) {
  if (active_ == active) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  active_ = active;
  if (!inWorld_ || !parentActive) return;
  if (active)
    world_->activateTree(*this);
  else
    world_->deactivateTree(*this);
}

void Object::destroy() { world_->destroy(*this); }

// A scene load looks at kept_ on root objects alone, so the object first becomes a root; otherwise
// it would go down with its parent.
void Object::keepAcrossLoads() {
  if (parent_) setParent(nullptr, true);
  kept_ = true;
}

// An empty path gives the object itself. "a/b" looks for the child "a", then for "b" below it;
// among children of one name the first wins, and a missing part ends in null.
Object* Object::find(std::string_view path) const {
  const Object* o = this;
  while (!path.empty() && o) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (Object* c : o->children_)
      if (c->name_ == part) {
        next = c;
        break;
      }
    o = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(o);
}

std::size_t Object::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<std::size_t>(it - parent_->children_.begin());
}

bool Object::isDescendantOf(const Object& other) const {
  for (const Object* o = parent_; o; o = o->parent_)
    if (o == &other) return true;
  return false;
}

void Object::detachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

// Refuses the current parent, itself and its own descendants, since a cycle would make walks up
// the parents endless. World values are read before the link is cut because they depend on the old
// parent.
void Object::setParent(Object* parent, bool keepWorldPosition) {
  if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
  const bool wasActive = activeInHierarchy();
  const Affine2 worldM = worldMatrix();
  const float worldZ = position().z;
  const float worldRot = rotation();
  const Vec3 worldScale = lossyScale();

  detachFromParent();
  parent_ = parent;
  if (parent) parent->children_.push_back(this);

  // Turns the saved world values into local ones under the new parent: world rotation 90 under a
  // parent at 30 becomes 60, world scale 2 under 4 becomes 0.5. An axis whose parent scale is near
  // zero takes the world scale undivided.
  if (keepWorldPosition) {
    const Affine2 parentInv = parent ? parent->worldMatrix().inverse() : Affine2{};
    const Vec2 p = parentInv.apply(worldM.translation());
    localPosition_ = {p.x, p.y, worldZ - (parent ? parent->position().z : 0.0f)};
    localEuler_.z = wrapDegrees(worldRot - (parent ? parent->rotation() : 0.0f));
    const Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }
  localTransformChanged(true);

  if (!inWorld_) return;
  const bool nowActive = activeInHierarchy();
  if (nowActive && !wasActive)
    world_->activateTree(*this);
  else if (!nowActive && wasActive)
    world_->deactivateTree(*this);
}

void Object::localTransformChanged(bool scaled) {
  ++localRevision_;
  markTransformDirty(scaled);
}

// Does not stop at an object that is already dirty, so revisions and listeners register each
// change. As marking reaches all descendants, a clean object has clean ancestors, and
// updateWorld() can return at once.
void Object::markTransformDirty(bool scaled) {
  dirty_ = true;
  ++revision_;
  if (scaled) ++scaleRevision_;
  if (listener_) listener_->transformChanged(listenerToken_, scaled);
  for (Object* c : children_) c->markTransformDirty(scaled);
}

void Object::updateWorld() const {
  if (!dirty_) return;
  const Affine2 local = Affine2::trs(localPosition_.xy(), localEuler_.z, {localScale_.x, localScale_.y});
  if (parent_) {
    parent_->updateWorld();
    worldM_ = parent_->worldM_ * local;
    worldZ_ = parent_->worldZ_ + localPosition_.z;
    worldRotation_ = parent_->worldRotation_ + localEuler_.z;
    const Vec3 ps = parent_->worldScale_;
    worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
  } else {
    worldM_ = local;
    worldZ_ = localPosition_.z;
    worldRotation_ = localEuler_.z;
    worldScale_ = localScale_;
  }
  dirty_ = false;
}

void Object::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  localTransformChanged(false);
}
void Object::setLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  localTransformChanged(false);
}
void Object::setLocalRotation(float degrees) {
  localEuler_.z = degrees;
  localTransformChanged(false);
}
void Object::setLocalPose(Vec3 p, float degrees) {
  localPosition_ = p;
  localEuler_.z = degrees;
  localTransformChanged(false);
}
void Object::setLocalScale(Vec3 s) {
  localScale_ = s;
  localTransformChanged(true);
}

Vec3 Object::position() const {
  updateWorld();
  return {worldM_.tx, worldM_.ty, worldZ_};
}

void Object::setPosition(Vec3 p) {
  if (!parent_) {
    setLocalPosition(p);
    return;
  }
  const Vec2 local = parent_->worldMatrix().inverse().apply(p.xy());
  // Depth is a plain offset: z 5 under a parent at z 2 is stored as 3.
  setLocalPosition({local.x, local.y, p.z - parent_->position().z});
}

float Object::rotation() const {
  updateWorld();
  return worldRotation_;
}

void Object::setRotation(float degrees) {
  setLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Vec3 Object::eulerAngles() const { return {localEuler_.x, localEuler_.y, rotation()}; }

Vec3 Object::lossyScale() const {
  updateWorld();
  return worldScale_;
}

const Affine2& Object::worldMatrix() const {
  updateWorld();
  return worldM_;
}

Component& Object::addComponent(std::shared_ptr<Component> component) {
  ENGINE_ASSERT(component && !component->object_, "a component is added once, to one object");
  Component& c = *component;
  c.object_ = this;
  if (!c.type_) c.type_ = Registry::instance().find(typeid(c));
  ENGINE_ASSERT(c.type_, "component class not registered (ENGINE_REGISTER_TYPE missing in its .cpp)");
  const TagMask heardBefore = heardTags_;
  if (c.type_) {
    if ((eventHooks_ | c.type_->eventHooks) != eventHooks_) ++world_->eventHooksRevision_;
    eventHooks_ |= c.type_->eventHooks;
    if (c.type_->eventHooks & EventHooks::kTriggerEnter) heardTags_ |= c.type_->heardTags;
  }
  // Comes before push_back, so the components already present are told and the new one is not.
  if (heardTags_ != heardBefore) tagsChanged();
  components_.push_back(std::move(component));
  // On an inactive or detached object the component waits for activateTree(), which creates it
  // later.
  if (inWorld_ && activeInHierarchy()) {
    world_->createComponent(c);
    c.refreshLive();
  }
  return c;
}

}  // namespace eng
