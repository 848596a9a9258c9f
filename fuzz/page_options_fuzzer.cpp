// The browser page's options ("key=value" texts from its address, the input cut at NUL bytes):
// options or an error saying what is wrong, never a crash, and accepted options within their
// ranges.

#include "fuzz/fuzz_support.hpp"

#include "engine/platform/page_options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::vector<std::string> ignored;
  const auto options = eng::parsePageOptions(fuzz::splitAtNul(data, size), error, &ignored);
  fuzz::check(options.has_value() == error.empty(), "options or an error, not both");
  if (options) {
    fuzz::check(options->steps >= 1 && options->steps <= 16, "steps from 1 to 16");
    fuzz::check(options->language.empty() || options->language == "en" || options->language == "es",
                "a language the game has");
    fuzz::check(options->replay.find('/') == std::string::npos, "a replay is a plain file name");
  }
  return 0;
}
