// The command line: arguments (the input cut at NUL bytes) give options or an error saying what
// is wrong, never a crash.

#include "fuzz/fuzz_support.hpp"

#include "engine/platform/launch_options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto options = eng::parseLaunchOptions(fuzz::splitAtNul(data, size), error);
  fuzz::check(options.has_value() == error.empty(), "options or an error, not both");
  return 0;
}
