/*
 * Loads the saved world and rate flag at creation and writes them back when a setter changes one
 * of them. The first instance claims _instantiate and tidies up after an interrupted save before
 * anything is read; a later one is marked for removal but still loads its own values. Loading and
 * saving are tied by keepBadFile: a failed load sets it, and the next save moves the old file away
 * before writing.
 */
#include "game/flow/DataManager.hpp"

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/GameData.hpp"
#include "game/flow/LocalizationGame.hpp"

#include <filesystem>

eng::ObjectRef DataManager::_instantiate;

void DataManager::describe(eng::TypeBuilder<DataManager>& t) {
  t.method("AsignarMundo", &DataManager::AsignarMundo)
      .method("SumarIntentos", &DataManager::SumarIntentos)
      .method("ReiniciarIntentos", &DataManager::ReiniciarIntentos)
      .method("AsignarMuerto", &DataManager::AsignarMuerto)
      .method("AsignarRateMostrado", &DataManager::AsignarRateMostrado)
      .method("GuardarDatos", &DataManager::GuardarDatos)
      .method("EliminarArchivoGuardado", &DataManager::EliminarArchivoGuardado);
}
ENGINE_REGISTER_TYPE(DataManager);

void DataManager::onCreate() {
  if (!_instantiate) {
    _instantiate = &object();
    object().keepAcrossLoads();
    // The start of the run: a save that a kill interrupted may have left its temporary behind. A
    // whole record in it is the newest progress (worlds are only ever added), so it is kept.
    eng::files::recoverInterruptedWrites(savePath(), [](std::string_view bytes) {
      std::string error;
      return GameData::deserialize(bytes, error).has_value();
    });
  } else {
    // The removal is not immediate, so the language and load steps below still run on this copy.
    world().destroy(object());
  }
  LocalizationGame::setLanguaje(world());
  CargarDatos();
}

std::string DataManager::savePath() const { return world().dataDir() + "/save.dat"; }

void DataManager::AsignarMundo(int valor) {
  // An unchanged value returns here, which spares a disk write.
  if (valor == mundo) return;
  mundo = valor;
  GuardarDatos();
}

void DataManager::AsignarRateMostrado(bool valor) {
  if (valor == rateMostrado) return;
  rateMostrado = valor;
  GuardarDatos();
}

void DataManager::CargarDatos() {
  const std::string path = savePath();
  if (!eng::files::exists(path)) {
    eng::logInfo("File not found");
    // On a first run this creates the file from the values now in memory.
    GuardarDatos();
    return;
  }
  std::string error;
  const auto bytes = eng::files::readAll(path, GameData::kMaxFileBytes, &error);
  // Only a failed read gets this prefix; a failed deserialize leaves its own message in error.
  if (!bytes) error = "the file " + error;
  const auto data = bytes ? GameData::deserialize(*bytes, error) : std::nullopt;
  if (!data) {
    eng::logError(path, ": ", error, "; playing from world ", mundo,
                  " (the unreadable file is kept as save.dat.bad at the next save)");
    // The values in memory stay as they were, and the flag makes the next save preserve the file.
    keepBadFile = true;
    return;
  }
  mundo = data->_world;
  // The game never saves past the end of the game; a save from elsewhere is read as the end.
  if (mundo > GameData::kLastWorld) {
    eng::logWarning(path, ": world ", mundo, " is past the last one; playing from world ",
                    GameData::kLastWorld, ", the end of the game (the file is rewritten at the next save)");
    mundo = GameData::kLastWorld;
  }
  rateMostrado = data->_rateMostrado;
}

void DataManager::GuardarDatos() {
  const std::string path = savePath();
  // Has to happen before the write below, which replaces whatever stands at this path.
  if (keepBadFile) {
    if (const auto aside = eng::files::setAside(path, ".bad"))
      eng::logInfo(path, ": the unreadable file is now ", *aside == path + ".bad" ? "save.dat.bad" : *aside);
    keepBadFile = false;
  }
  if (!eng::files::writeAtomically(path, GameData(mundo, rateMostrado).serialize()))
    eng::logError(path, ": the saved world was not updated; the game goes on");
}

// Deletes just the file: the values in memory stay, and the next save creates it again. A file
// that does not exist is no error here.
void DataManager::EliminarArchivoGuardado() {
  std::error_code ec;
  std::filesystem::remove(savePath(), ec);
  if (ec) eng::logError(savePath(), ": cannot delete: ", ec.message());
}
