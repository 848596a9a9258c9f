/*
 * Converts between text and floating-point numbers, through the standard functions where the
 * library has them and through strtod and snprintf elsewhere. In the second case numberEnd first
 * decides how much of the text is a number and strtod is given just that part, so the spaces, '+'
 * and hex it would accept never reach it. Failures are reported in `ec`, and `value` then keeps
 * what it held.
 */
#include "engine/core/number_chars.hpp"

#if !defined(__cpp_lib_to_chars)
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#endif

namespace eng {

#if defined(__cpp_lib_to_chars)

std::from_chars_result fromCharsDouble(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

std::to_chars_result toCharsFixed(char* first, char* last, float value) {
  return std::to_chars(first, last, value, std::chars_format::fixed);
}

std::to_chars_result toCharsFixed(char* first, char* last, float value, int decimals) {
  return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
}

#else

namespace {

// `word` must be in lower case, as only the text is lowered. The length is checked first because
// the text need not end in a null.
bool startsWithWord(const char* p, const char* last, const char* word) {
  const std::size_t n = std::strlen(word);
  if (static_cast<std::size_t>(last - p) < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(p[i])) != word[i]) return false;
  return true;
}

// The end of the longest prefix of [first, last) in from_chars' general grammar; first if none.
const char* numberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  // The longer word goes first; "inf" would match its beginning and stop after three characters.
  if (startsWithWord(p, last, "infinity")) return p + 8;
  if (startsWithWord(p, last, "inf") || startsWithWord(p, last, "nan")) return p + 3;
  const auto digits = [&] {
    const char* start = p;
    while (p != last && std::isdigit(static_cast<unsigned char>(*p))) ++p;
    return p != start;
  };
  bool any = digits();
  if (p != last && *p == '.') {
    ++p;
    // digits() stands on the left so that it always runs and moves `p`. Digits on one side of the
    // point suffice: "5." and ".5" are numbers, "." is not.
    any = digits() || any;
  }
  if (!any) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    // An 'e' without digits after it belongs to the text that follows: "2em" ends after the 2, and
    // "1e+" after the 1.
    const char* mark = p++;
    if (p != last && (*p == '+' || *p == '-')) ++p;
    if (!digits()) p = mark;
  }
  return p;
}

}  // namespace

std::from_chars_result fromCharsDouble(const char* first, const char* last, double& value) {
  const char* end = numberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  // strtod needs a terminating null, which the caller's range does not promise.
  const std::string text(first, end);
  errno = 0;
  const double d = std::strtod(text.c_str(), nullptr);
  // strtod may set ERANGE for tiny results too, but only overflow is refused here: "1e999" fails,
  // while a literal "inf" leaves errno at 0 and passes.
  if (errno == ERANGE && std::isinf(d)) return {end, std::errc::result_out_of_range};
  value = d;
  return {end, std::errc()};
}

// printf in the "C" locale (the program never sets another): a point, the exact value rounded.
std::to_chars_result toCharsFixed(char* first, char* last, float value, int decimals) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
  // snprintf wants room for a null, hence the local buffer; the caller's range receives the digits
  // alone.
  if (n < 0 || n >= static_cast<int>(sizeof buf) || n > last - first)
    return {last, std::errc::value_too_large};
  std::memcpy(first, buf, static_cast<std::size_t>(n));
  return {first + n, std::errc()};
}

std::to_chars_result toCharsFixed(char* first, char* last, float value) {
  // The fewest decimals that read back as the same float.
  char buf[64];
  for (int decimals = 0; decimals <= 9; ++decimals) {
    // A success leaves at least one byte of `buf` free, so the null that strtof needs fits.
    const auto r = toCharsFixed(buf, buf + sizeof buf, value, decimals);
    if (r.ec != std::errc()) return {last, r.ec};
    *r.ptr = '\0';
    // For 1.1f, "1" reads back as a different float and "1.1" as the same one, so one decimal is
    // kept. NaN equals nothing and leaves in the last round.
    if (std::strtof(buf, nullptr) == value || decimals == 9) {
      const auto n = r.ptr - buf;
      if (n > last - first) return {last, std::errc::value_too_large};
      std::memcpy(first, buf, static_cast<std::size_t>(n));
      return {first + n, std::errc()};
    }
  }
  return {last, std::errc::value_too_large};
}

#endif

}  // namespace eng
