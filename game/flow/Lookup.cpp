/*
 * Turns registered type names into components, through the registry for a whole world and by
 * comparing names on a single object.
 */
#include "game/flow/Lookup.hpp"

#include "engine/core/object.hpp"
#include "engine/core/world.hpp"

namespace lookup {

eng::Component* findByTypeName(const eng::World& world, std::string_view typeName) {
  const eng::TypeInfo* type = eng::Registry::instance().find(typeName);
  return type ? world.findByType(type->type) : nullptr;
}

eng::Component* componentOf(const eng::Object& object, std::string_view typeName) {
  // Destroyed components can still be in the list, so they are passed over.
  for (const auto& c : object.components())
    if (!c->destroyed() && c->type().name == typeName) return c.get();
  return nullptr;
}

bool callOnType(const eng::World& world, std::string_view typeName, std::string_view method,
                const eng::MethodArg& arg) {
  eng::Component* c = findByTypeName(world, typeName);
  // The result is also false when the component exists but the registry's call reports failure.
  return c && eng::Registry::call(*c, method, arg);
}

}  // namespace lookup
