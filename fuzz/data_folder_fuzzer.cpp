// The data folder as a whole, as a start finds it: a fuzzed save.dat, preferences.json and a
// temporary of each (any of them missing), then the game's start (the clean-up, the store and the
// save read) and a save. Afterwards no temporary is left, the save and the preference read back,
// and a damaged file that nothing took over is kept whole as NAME.bad.

#include "fuzz/fuzz_support.hpp"

#include "engine/core/files.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/headless/headless_backend.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameData.hpp"

#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

namespace {

fuzz::GameFolders folders;

// The names a temporary of `file` may have: this game's (a writer's process id, here one that has
// ended: this one, before it writes) and those of earlier versions.
std::string temporaryName(const std::string& file, int form) {
  switch (form % 3) {
    case 0:
      return file + ".tmp-" + std::to_string(::getpid()) + "-Qw3rTy";
    case 1:
      return file + ".tmp-a1B2c3";
    default:
      return file + ".tmp";
  }
}

struct Planted {
  std::optional<std::string> file, temporary;
};

Planted plant(FuzzedDataProvider& in, const std::string& path) {
  Planted p;
  const std::uint8_t which = in.ConsumeIntegral<std::uint8_t>();
  if (which & 1) p.file = in.ConsumeRandomLengthString(1 << 14);
  if (which & 2) p.temporary = in.ConsumeRandomLengthString(1 << 14);
  if (p.file) fuzz::writeFile(path, reinterpret_cast<const std::uint8_t*>(p.file->data()), p.file->size());
  if (p.temporary)
    fuzz::writeFile(temporaryName(path, which >> 2),
                    reinterpret_cast<const std::uint8_t*>(p.temporary->data()), p.temporary->size());
  return p;
}

bool wholeRecord(const std::optional<std::string>& bytes) {
  std::string error;
  return bytes && GameData::deserialize(*bytes, error).has_value();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  folders = fuzz::gameFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::emptyFolder(folders.data);
  FuzzedDataProvider in(data, size);
  const std::string save = folders.data + "/save.dat", prefs = folders.data + "/preferences.json";
  const Planted plantedSave = plant(in, save);
  const Planted plantedPrefs = plant(in, prefs);
  const int world = in.ConsumeIntegralInRange(1, GameData::kLastWorld);

  {
    eng::HeadlessBackend backend;
    eng::World w(backend, {.contentDir = folders.content, .dataDir = folders.data});
    auto object = w.makeDetached("DataManager");
    DataManager& manager = object->addComponent<DataManager>();
    w.adopt({object}, {object.get()});
    fuzz::check(manager.DevuelveMundo() >= 1 && manager.DevuelveMundo() <= GameData::kLastWorld,
                "the world read is one the game has");
    manager.AsignarMundo(world == manager.DevuelveMundo() ? world % GameData::kLastWorld + 1 : world);
    w.preferences().setInt("idioma", world);
    const int saved = manager.DevuelveMundo();

    std::string error;
    const auto record =
        GameData::deserialize(eng::files::readAll(save, GameData::kMaxFileBytes).value_or(""), error);
    fuzz::check(record && record->_world == saved, "the save reads back");
  }
  fuzz::check(eng::Preferences(prefs).getInt("idioma") == world, "the preference reads back");

  for (const auto& e : std::filesystem::directory_iterator(folders.data))
    fuzz::check(e.path().filename().string().find(".tmp") == std::string::npos, "no temporary is left");
  // A damaged save that no whole temporary replaced is kept, byte for byte.
  if (plantedSave.file && !wholeRecord(plantedSave.file) && !wholeRecord(plantedSave.temporary))
    fuzz::check(eng::files::readAll(save + ".bad") == plantedSave.file, "a damaged save is kept whole");
  if (eng::files::exists(prefs + ".bad"))
    fuzz::check(eng::files::readAll(prefs + ".bad") == plantedPrefs.file,
                "damaged preferences are kept whole");
  return 0;
}
