// The test program's main: the interface texts are loaded from the content folder, as the game's
// main does, before any test runs.

#include "game/flow/LocalizationGame.hpp"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!LocalizationGame::loadTable(PROJECT_CONTENT_DIR)) return 1;
  LocalizationGame::setEnglish();
  return RUN_ALL_TESTS();
}
