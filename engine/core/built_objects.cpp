/*
 * Deep-copies an object tree into detached objects, and holds the single scene source pointer for
 * the program. copyObject works in two passes: the first clones objects and components depth first
 * and records which copy stands for which original, the second walks the registered fields of the
 * copied components and redirects their references. The second pass has to wait for the whole
 * tree, because a component may refer to an object that is cloned after it.
 */
#include "engine/core/built_objects.hpp"

#include "engine/core/object.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <unordered_map>
#include <utility>

namespace eng {

namespace {
SceneSource*& installedSource() {
  static SceneSource* source = nullptr;
  return source;
}
}  // namespace

SceneSource* SceneSource::installed() { return installedSource(); }
void SceneSource::install(SceneSource& source) { installedSource() = &source; }

BuiltObjects copyObject(World& world, const Object& original) {
  BuiltObjects out;
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<Component*, const Component*>> comps;
  auto clone = [&](auto& self, const Object& src, Object* parent) -> Object* {
    auto o = world.makeDetached(src.name());
    o->setTag(src.tag());
    o->setActive(src.activeSelf());
    o->setLocalPosition(src.localPosition());
    o->setLocalEulerAngles(src.localEulerAngles());
    o->setLocalScale(src.localScale());
    if (parent) o->setParent(parent, false);
    map[&src] = o.get();
    out.objects.push_back(o);
    for (const auto& c : src.components()) {
      // A destroyed component that is still listed is left out of the copy.
      if (c->destroyed()) continue;
      Component& nc = o->addComponent(c->type().clone(*c));
      comps.emplace_back(&nc, c.get());
    }
    for (const Object* ch : src.children()) self(self, *ch, o.get());
    return o.get();
  };
  out.root = clone(clone, original, nullptr);
  out.roots = {out.root};
  // References into the copied tree now point at the copies.
  auto remap = [&](ObjectRef& r) {
    // A target outside the copied tree has no entry in the map, so that reference keeps the value
    // it was cloned with.
    if (auto it = map.find(r.get()); it != map.end()) r = ObjectRef(it->second);
  };
  const FieldVisitor remapField{[&](ObjectRef& r) { remap(r); }, [&](Template& t) { remap(t.object); },
                                [&](std::vector<ObjectRef>& list) {
                                  for (auto& r : list) remap(r);
                                },
                                [](auto&) {}};
  for (auto& copied : comps)
    for (const FieldInfo& f : copied.first->type().fields) f.visit(*copied.first, remapField);
  return out;
}

}  // namespace eng
