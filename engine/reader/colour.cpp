/*
 * Reads a colour written as text into four floats from 0 to 1. Text that starts with '#' is read
 * as pairs of hexadecimal digits, and other text is looked up in a table of names without regard
 * to case. Both ways meet in one conversion from 0..255 channels. Text that fits neither gives an
 * empty result, so the wording of a failure is left to the caller.
 */
#include "engine/reader/colour.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace eng::content {
namespace {

struct NamedColour {
  std::string_view name;
  int r, g, b;
};

constexpr std::array kNamedColours{
    NamedColour{"aqua", 0, 255, 255},     NamedColour{"black", 0, 0, 0},
    NamedColour{"blue", 0, 0, 255},       NamedColour{"brown", 165, 42, 42},
    NamedColour{"cyan", 0, 255, 255},     NamedColour{"darkblue", 0, 0, 160},
    NamedColour{"fuchsia", 255, 0, 255},  NamedColour{"green", 0, 128, 0},
    NamedColour{"grey", 128, 128, 128},   NamedColour{"lightblue", 173, 216, 230},
    NamedColour{"lime", 0, 255, 0},       NamedColour{"magenta", 255, 0, 255},
    NamedColour{"maroon", 128, 0, 0},     NamedColour{"navy", 0, 0, 128},
    NamedColour{"olive", 128, 128, 0},    NamedColour{"orange", 255, 165, 0},
    NamedColour{"purple", 128, 0, 128},   NamedColour{"red", 255, 0, 0},
    NamedColour{"silver", 192, 192, 192}, NamedColour{"teal", 0, 128, 128},
    NamedColour{"white", 255, 255, 255},  NamedColour{"yellow", 255, 255, 0},
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a UTF-8
// byte can be.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

Rgba bytes(int r, int g, int b, int a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

}  // namespace

std::optional<Rgba> parseColour(std::string_view text) {
  if (!text.empty() && text[0] == '#') {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    // Alpha starts at 255, so the six-digit form comes out opaque.
    int channel[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i + 1 < text.size(); i += 2) {
      const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      // With i at 1, 3, 5, 7 the integer division picks channel 0 to 3; the digits "80" give 8 *
      // 16 + 0 = 128.
      channel[i / 2] = hi * 16 + lo;
    }
    return bytes(channel[0], channel[1], channel[2], channel[3]);
  }
  for (const auto& named : kNamedColours)
    // std::equal rather than std::ranges::equal, which the browser build's libc++ 14 lacks.
    if (named.name.size() == text.size() && std::equal(named.name.begin(), named.name.end(), text.begin(),
                                                       [](char a, char b) { return lower(a) == lower(b); }))
      return bytes(named.r, named.g, named.b, 255);
  return std::nullopt;
}

}  // namespace eng::content
