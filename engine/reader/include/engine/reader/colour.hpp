#pragma once
// The one colour grammar of the game's content: scene and prefab fields, animation keys and the
// colour markup of texts all read colours through it.

#include <optional>
#include <string_view>

namespace eng::content {

struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

// What a colour may be written as, for messages. In a text's markup only the string forms apply.
inline constexpr std::string_view kColourForms =
    "a colour \"#RRGGBB\", \"#RRGGBBAA\", a colour name or [r, g, b(, a)]";

// "#RRGGBB" or "#RRGGBBAA" (hexadecimal digits in either case), or a colour name such as "yellow"
// (any case); nothing when the text is none of those.
std::optional<Rgba> parseColour(std::string_view text);

}  // namespace eng::content
