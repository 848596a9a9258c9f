#pragma once
// std::from_chars and std::to_chars for floating-point numbers. The browser build's standard
// library (libc++ 14) has neither for floating point; there the C library does the conversion,
// with the same grammar as the standard functions (no leading spaces or '+', no hex, "inf" and
// "nan" accepted). Elsewhere these are the standard functions.

#include <charconv>
#include <type_traits>

namespace eng {

#if defined(__cpp_lib_to_chars)
inline constexpr bool kStandardFloatChars = true;
#else
inline constexpr bool kStandardFloatChars = false;
#endif

std::from_chars_result fromCharsDouble(const char* first, const char* last, double& value);

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
  if constexpr (std::is_floating_point_v<T> && !kStandardFloatChars) {
    double d = 0;
    const auto r = fromCharsDouble(first, last, d);
    if (r.ec == std::errc()) value = static_cast<T>(d);
    return r;
  } else {
    return std::from_chars(first, last, value);
  }
}

// The shortest fixed-point text that reads back as `value` ("1.1", "12", "0.25").
std::to_chars_result toCharsFixed(char* first, char* last, float value);
// `value` with `decimals` digits after the point, its exact value rounded to nearest ("1.78").
std::to_chars_result toCharsFixed(char* first, char* last, float value, int decimals);

}  // namespace eng
