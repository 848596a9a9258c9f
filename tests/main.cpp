// The test program's main: the run's scratch folder is made (support/scratch.hpp), and the
// interface texts are loaded from the content folder, as the game's main does, before any test runs.

#include "support/scratch.hpp"

#include "game/flow/LocalizationGame.hpp"

#include <gtest/gtest.h>

#include <string_view>

int main(int argc, char** argv) {
  bool deathTestChild = false;
  for (int i = 1; i < argc; ++i)
    deathTestChild =
        deathTestChild || std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test");
  testing::InitGoogleTest(&argc, argv);
  testsupport::startScratch(deathTestChild);
  if (!LocalizationGame::loadTable(PROJECT_CONTENT_DIR)) return 1;
  LocalizationGame::setEnglish();
  const int status = RUN_ALL_TESTS();
  testsupport::endScratch(status == 0);
  return status;
}
