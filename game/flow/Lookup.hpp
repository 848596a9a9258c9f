#pragma once
// Reaching components by their registered names, for callers that would rather not depend on a
// class's header: a component that is not there is simply skipped.

#include "engine/core/registry.hpp"

#include <string>
#include <string_view>

namespace eng {
class Object;
class World;
}  // namespace eng

namespace lookup {

// The first live component of the registered type `typeName`, or null.
eng::Component* findByTypeName(const eng::World& world, std::string_view typeName);
// The component of registered type `typeName` on `object`, or null.
eng::Component* componentOf(const eng::Object& object, std::string_view typeName);
// Calls `method` on the first live component of `typeName`; false when there is none.
bool callOnType(const eng::World& world, std::string_view typeName, std::string_view method,
                const eng::MethodArg& arg = {});

}  // namespace lookup
