#pragma once
// Scratch folders of the test program. Each run of the program makes one folder of its own under
// $TMPDIR (mkdtemp), and points TMPDIR there, so that the game and the helpers the tests start put
// their temporary files inside it too. A test's folders live in it below the test's name; they are
// removed when the test passes, and the run's folder when every test passed. A failed test keeps
// its files, and the program says where.

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// Makes the run's folder and installs the clean-up; called once by the test program's main.
// `deathTestChild`: the program was started again to run one death test, and writes into the
// folder of the run that started it.
void startScratch(bool deathTestChild);
// Removes the run's folder when every test passed (listing the tests counts as passing), or says
// where the failed tests' files are.
void endScratch(bool passed);

// The run's folder.
const std::filesystem::path& runFolder();

// A fresh, empty folder for the running test (several in one test differ by `tag`).
std::string testFolder(std::string_view tag = {});

}  // namespace testsupport
