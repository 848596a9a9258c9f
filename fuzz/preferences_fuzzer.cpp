// The preferences reader: any file gives preferences (defaults where it is damaged), a write after
// it is read back by the next start, and a damaged file is kept aside rather than lost.

#include "fuzz/fuzz_support.hpp"

#include "engine/core/files.hpp"
#include "engine/core/preferences.hpp"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  folder = fuzz::scratchFolder("data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::emptyFolder(folder);
  const std::string path = folder + "/preferences.json";
  fuzz::writeFile(path, data, size);
  eng::Preferences prefs(path);
  const int value = prefs.getInt("idioma") == 1 ? 0 : 1;
  prefs.setInt("idioma", value);
  fuzz::check(eng::Preferences(path).getInt("idioma") == value, "a written value is read back");
  if (eng::files::exists(path + ".bad"))
    fuzz::check(eng::files::readAll(path + ".bad") == fuzz::text(data, size), "a damaged file is kept whole");
  return 0;
}
