// The table of interface texts (content/texts.json): any file replaces the table or is refused
// with the current texts kept, and both languages can be applied after it.

#include "fuzz/fuzz_support.hpp"

#include "game/flow/LocalizationGame.hpp"

namespace {
std::string folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  folder = fuzz::scratchFolder("texts");
  LocalizationGame::loadTable(PROJECT_CONTENT_DIR);
  LocalizationGame::setEnglish();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::writeFile(folder + "/texts.json", data, size);
  const std::string before = LocalizationGame::textoPausado;
  const bool loaded = LocalizationGame::loadTable(folder);
  LocalizationGame::setSpanish();
  LocalizationGame::setEnglish();
  if (!loaded) fuzz::check(LocalizationGame::textoPausado == before, "a refused table keeps the texts");
  return 0;
}
