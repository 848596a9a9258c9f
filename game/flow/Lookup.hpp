#pragma once
// Reaching components by their registered names: the flow talks to classes of other areas (the
// player, the UI texts and images) through their registered fields and methods, so that it builds
// without them and a missing piece is simply skipped.

#include "engine/core/registry.hpp"

#include <optional>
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

// The text of the UI Text on `object`; false when it has none.
bool setText(const eng::Object& object, const std::string& text);
std::optional<std::string> text(const eng::Object& object);
// The alpha of the colour of the UI Image on `object`, or nothing when it has none.
std::optional<float> imageAlpha(const eng::Object& object);

}  // namespace lookup
