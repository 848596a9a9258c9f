/*
 * Reads the page's "key=value" texts into one PageOptions, checking each known key's value before
 * storing it. The first bad value ends the parse with no options, while unknown keys never fail
 * it. A repeated key keeps its last value.
 */
#include "engine/platform/page_options.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace eng {
namespace {

// A file name of its own: letters, digits, '.', '_' and '-', not starting with a dot, so that an
// address can name a replay or a scene but never reach outside their folders.
bool plainFileName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    // The cast matters: isalnum is undefined for a negative char, which a byte of UTF-8 text can
    // be.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
  });
}

}  // namespace

std::optional<PageOptions> parsePageOptions(const std::vector<std::string>& args, std::string& error,
                                            std::vector<std::string>* ignored, PageOptionProblem* problem) {
  PageOptions o;
  for (const std::string& a : args) {
    const auto eq = a.find('=');
    const std::string key = a.substr(0, eq);
    // Splits at the first '=', so "scene=a=b" has the value "a=b", refused for its '='. Without
    // one the whole text is the key and the value is empty, which every known key refuses.
    const std::string value = eq == std::string::npos ? std::string() : a.substr(eq + 1);
    const auto bad = [&](PageOptionExpected expected, const char* what) {
      error = "page option " + key + "=\"" + value + "\": expected " + what;
      if (problem) *problem = {key, value, expected};
      return std::nullopt;
    };
    if (key == "replay") {
      if (!plainFileName(value)) {
        return bad(PageOptionExpected::ReplayFile, "the name of a file in content/replays/");
      }
      o.replay = value;
    } else if (key == "steps") {
      int n = 0;
      const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
      // The whole value must be the number: "8x" stops before the end, and 0 and 17 are out of
      // range.
      if (value.empty() || ec != std::errc() || p != value.data() + value.size() || n < 1 || n > 16) {
        return bad(PageOptionExpected::Steps, "a whole number from 1 to 16");
      }
      o.steps = n;
    } else if (key == "scene") {
      if (!plainFileName(value)) {
        return bad(PageOptionExpected::SceneName, "the name of a scene");
      }
      o.scene = value;
    } else if (key == "bench") {
      if (!plainFileName(value)) {
        return bad(PageOptionExpected::SceneName, "the name of a scene");
      }
      o.bench = value;
    } else if (key == "lang") {
      if (value != "en" && value != "es") {
        return bad(PageOptionExpected::Language, "en or es");
      }
      o.language = value;
    } else if (ignored) {
      // Keeps the key without its value; with no list given, the option is dropped silently.
      ignored->push_back(key);
    }
  }
  return o;
}

}  // namespace eng
