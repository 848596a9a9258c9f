#include "game/flow/Lookup.hpp"

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace lookup {

namespace {
template <class F>
F* fieldOf(const eng::Object& object, std::string_view typeName, std::string_view fieldName,
           eng::FieldKind kind) {
  eng::Component* c = componentOf(object, typeName);
  if (!c) return nullptr;
  const eng::FieldInfo* f = c->type().field(fieldName);
  if (!f || f->kind != kind) return nullptr;
  return static_cast<F*>(f->address(*c));
}
}  // namespace

eng::Component* findByTypeName(const eng::World& world, std::string_view typeName) {
  const eng::TypeInfo* type = eng::Registry::instance().find(typeName);
  return type ? world.findByType(type->type) : nullptr;
}

eng::Component* componentOf(const eng::Object& object, std::string_view typeName) {
  for (const auto& c : object.components())
    if (!c->destroyed() && c->type().name == typeName) return c.get();
  return nullptr;
}

bool callOnType(const eng::World& world, std::string_view typeName, std::string_view method,
                const eng::MethodArg& arg) {
  eng::Component* c = findByTypeName(world, typeName);
  return c && eng::Registry::call(*c, method, arg);
}

bool setText(const eng::Object& object, const std::string& value) {
  eng::Component* c = componentOf(object, "Text");
  if (!c) return false;
  const eng::FieldInfo* f = c->type().field("text");
  if (!f || f->kind != eng::FieldKind::String) return false;
  *static_cast<std::string*>(f->address(*c)) = value;
  if (f->changed) f->changed(*c);
  return true;
}

std::optional<std::string> text(const eng::Object& object) {
  if (auto* s = fieldOf<std::string>(object, "Text", "text", eng::FieldKind::String)) return *s;
  return std::nullopt;
}

std::optional<float> imageAlpha(const eng::Object& object) {
  if (auto* c = fieldOf<eng::Color>(object, "Image", "color", eng::FieldKind::Color)) return c->a;
  return std::nullopt;
}

}  // namespace lookup
