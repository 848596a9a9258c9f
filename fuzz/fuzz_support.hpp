#pragma once
// Shared pieces of the fuzz targets: a quiet log, scratch folders on a memory file system where
// there is one (flushing a file there costs nothing), and a mirror of content/ into which a target
// writes the file it fuzzes, beside the real prefabs, clips and sounds that the file may name.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Log lines are dropped (a fuzzed file is wrong on purpose), unless FUZZ_VERBOSE is set.
void quietLog();

// A fresh folder of this process, removed when the process ends.
std::string scratchFolder(const std::string& name);
// Empties a folder made by scratchFolder(), so that each input starts from the same state.
void emptyFolder(const std::string& folder);

// A folder laid out as content/: every file of the real content linked in, `scenes/`, `prefabs/`
// and `anims/` as folders of their own so that a target can add its file to them.
std::string mirrorContent();

// The folders of a target that loads content into a headless world: the content mirror, with the
// interface texts read from it as the game's main reads them, and a data folder (empty it before
// each input, so that each starts from the same state).
struct GameFolders {
  std::string content;
  std::string data;
};
GameFolders gameFolders();

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string text(const std::uint8_t* data, std::size_t size);
// The input cut at NUL bytes: the shape of a command line.
std::vector<std::string> splitAtNul(const std::uint8_t* data, std::size_t size);

// Stops the run with a message when a property of the reader does not hold (libFuzzer keeps the
// input that did it).
void check(bool holds, const char* what);

}  // namespace fuzz
