/*
 * Keeps the table of component types and answers lookups by name or C++ type;
 * Object::addComponent() takes a component's type data from it. byName_ owns the entries and
 * byType_ points to them, so an entry lives as long as the registry. ContractReport walks an
 * object tree and lets the types' contracts check their components.
 */
#include "engine/core/registry.hpp"

#include "engine/base/assert.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"

#include <algorithm>

namespace eng {

const char* fieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "a boolean";
    case FieldKind::Int:
      return "a whole number";
    case FieldKind::Float:
      return "a number";
    case FieldKind::String:
      return "a string";
    case FieldKind::Vec2:
      return "a vector [x, y]";
    case FieldKind::Vec3:
      return "a vector [x, y] or [x, y, z]";
    case FieldKind::Color:
      return "a colour \"#RRGGBB\", \"#RRGGBBAA\", a colour name or [r, g, b(, a)]";
    case FieldKind::ObjectRef:
      return "an object path or null";
    case FieldKind::Template:
      return "a prefab name or {\"ref\": object path}";
    case FieldKind::RefList:
      return "a list of object paths";
    case FieldKind::FloatList:
      return "a list of numbers";
    case FieldKind::StringList:
      return "a list of strings";
  }
  return "?";
}

void ContractReport::fail(const Object& object, std::string message) {
  problems_.push_back(object.path() + ": " + std::move(message));
}

void ContractReport::warn(const Object& object, std::string message) {
  warnings_.push_back(object.path() + ": " + std::move(message));
}

// Visits parents before children. A contract is optional; it gets this report to add its failures
// and warnings to.
void ContractReport::checkTree(const Object& root) {
  for (const auto& c : root.components())
    if (c->type().contract) c->type().contract(*c, *this);
  for (const Object* child : root.children()) checkTree(*child);
}

// The result points into `fields`, so it holds only while that list is unchanged.
const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (const auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (const auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Built on the first call, so registrations run during static initialisation find it ready in
// whatever order they come.
Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

bool Registry::add(std::unique_ptr<TypeInfo> info) {
  ENGINE_ASSERT(!byName_.contains(info->name), "component type registered twice");
  // The raw pointer is taken before ownership moves to byName_. Bases are noted apart, so that
  // knows() accepts a search by a base class that is not registered itself.
  byType_[info->type] = info.get();
  for (const std::type_index& base : info->bases) bases_.insert(base);
  byName_[info->name] = std::move(info);
  return true;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

bool Registry::knows(std::type_index type) const { return byType_.contains(type) || bases_.contains(type); }

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : byName_) out.push_back(info.get());
  // Makes the result independent of the map's own order.
  std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
  return out;
}

// False means the name is unknown; true says that the method was called, not what it achieved.
bool Registry::call(Component& c, std::string_view method, const MethodArg& arg) {
  const MethodInfo* m = c.type().method(method);
  if (!m) {
    logError("no method \"", method, "\" on component ", c.type().name, " of ", c.object().path());
    return false;
  }
  m->call(c, arg);
  return true;
}

}  // namespace eng
