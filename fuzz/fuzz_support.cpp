#include "fuzz/fuzz_support.hpp"

#include "engine/core/log.hpp"
#include "game/flow/LocalizationGame.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

const fs::path& processFolder() {
  static const fs::path folder = [] {
    // FUZZ_SCRATCH (set by scripts/fuzz.sh), else memory, else the temporary folder.
    const char* given = std::getenv("FUZZ_SCRATCH");
    const fs::path shm = "/dev/shm";
    const fs::path base = given && *given         ? fs::path(given)
                          : fs::is_directory(shm) ? shm
                                                  : fs::temp_directory_path();
    fs::path f = base / ("starwisp-fuzz-" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left under the same id is removed first; its old links
    // would make create_symlink throw.
    fs::remove_all(f);
    fs::create_directories(f);
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(processFolder(), ec);
    });
    return f;
  }();
  return folder;
}

// Links every entry of `from` into the new folder `to`.
void linkEntries(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) fs::create_symlink(e.path(), to / e.path().filename());
}

}  // namespace

void quietLog() {
  // The variable only has to exist; even an empty value keeps the log.
  if (std::getenv("FUZZ_VERBOSE")) return;
  eng::Log::setSink([](eng::LogLevel, std::string_view) {});
}

std::string scratchFolder(const std::string& name) {
  const fs::path f = processFolder() / name;
  fs::create_directories(f);
  return f.string();
}

void emptyFolder(const std::string& folder) {
  // For an entry that is a symbolic link, the link goes and its target stays.
  for (const auto& e : fs::directory_iterator(folder)) fs::remove_all(e.path());
}

// Scenes, prefabs and anims become new folders with linked entries, so a target can add files
// there without changing the real content; the rest is linked whole. An added file needs a name no
// real entry has, since opening a link writes to its target. A second call throws unless the
// mirror was emptied.
std::string mirrorContent() {
  const fs::path real = PROJECT_CONTENT_DIR;
  const fs::path mirror = scratchFolder("content");
  for (const auto& e : fs::directory_iterator(real)) {
    const std::string name = e.path().filename().string();
    if (name == "scenes" || name == "prefabs" || name == "anims")
      linkEntries(e.path(), mirror / name);
    else if (name != "test")
      fs::create_symlink(e.path(), mirror / name);
  }
  return mirror.string();
}

GameFolders gameFolders() {
  // The mirror must exist before loadTable reads from it.
  GameFolders f{.content = mirrorContent(), .data = scratchFolder("data")};
  LocalizationGame::loadTable(f.content);
  LocalizationGame::setEnglish();
  return f;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  // Truncation drops the previous input, and the stream closes on return, so the file is complete
  // when the target loads it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Empty arguments between NULs are kept, but a final NUL adds none: a, NUL, NUL, b gives "a", ""
// and "b", while a, NUL gives just "a".
std::vector<std::string> splitAtNul(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      parts.push_back(std::move(part));
      // A moved-from string has unspecified contents, so it is cleared before reuse.
      part.clear();
    } else {
      part.push_back(static_cast<char>(data[i]));
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

void check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  // Aborting makes libFuzzer report a crash and save the input that caused it.
  std::abort();
}

}  // namespace fuzz
