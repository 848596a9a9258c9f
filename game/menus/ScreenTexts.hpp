#pragma once
// Reaching the parts of an authored screen by child indexes ({2, 0} is child 0 of child 2), and
// filling or checking the Text found there. Screens fill their labels before their first frame;
// a missing part skips the label, and the scene checker names it.

#include "engine/core/fwd.hpp"

#include <initializer_list>
#include <string>
#include <string_view>

// The object at that path below `desde`, or null when a child is missing.
eng::Object* childAt(const eng::Object& desde, std::initializer_list<std::size_t> ruta);
// Sets the Text at that path; false when the path or its Text is missing.
bool setText(const eng::Object& desde, std::initializer_list<std::size_t> ruta, const std::string& texto);
// Reports "CLASS needs a Text at child 2 / child 0 (WHAT)" when the path or its Text is missing.
void requireText(eng::ContractReport& report, const eng::Object& desde,
                 std::initializer_list<std::size_t> ruta, std::string_view clase, std::string_view que);
// Sets every child of `o` active or inactive, in child order.
void setChildrenActive(eng::Object& o, bool activo);
