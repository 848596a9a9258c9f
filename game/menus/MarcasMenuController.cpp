/*
 * Writes the stored best marks of one world into the Text on its own object. onStart takes the
 * world from DataManager, reads the records from the data directory and formats what it finds.
 */
#include "game/menus/MarcasMenuController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/MejoresMarcas.hpp"
#include "game/hud/MarcaLevelComplete.hpp"

#include <algorithm>

void MarcasMenuController::describe(eng::TypeBuilder<MarcasMenuController>& t) {
  t.contract([](const MarcasMenuController& c, eng::ContractReport& report) {
    if (!c.object().getBehaviour<eng::Text>()) report.fail(c.object(), "MarcasMenuController needs a Text");
  });
}
ENGINE_REGISTER_TYPE(MarcasMenuController);

void MarcasMenuController::onStart() {
  eng::Text* text = object().getBehaviour<eng::Text>();
  if (!text) return;
  const DataManager* data = world().findByType<DataManager>();
  // Limits the world to 1 to 6: a stored 7 reads world 6, and 0 or a missing DataManager gives 1.
  const int mundo = std::clamp(data ? data->DevuelveMundo() : 1, 1, 6);
  const auto marca = MejoresMarcas(MejoresMarcas::pathIn(world().dataDir())).DevuelveMarca(mundo);
  text->text = marca ? MarcaLevelComplete::textoMarcas(*marca) : "";
}
