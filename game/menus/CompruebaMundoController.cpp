/*
 * Picks one picture out of the object's children according to the stored world. onStart reads the
 * value, hides the whole row and then shows the match; without a DataManager the initial world 1
 * is used.
 */
#include "game/menus/CompruebaMundoController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/flow/DataManager.hpp"
#include "game/menus/ScreenTexts.hpp"

void CompruebaMundoController::describe(eng::TypeBuilder<CompruebaMundoController>& t) {
  t.contract([](const CompruebaMundoController& c, eng::ContractReport& report) {
    if (c.object().childCount() < kMundos)
      report.fail(c.object(), "CompruebaMundoController needs one child per world value 1 to 7, has " +
                                  std::to_string(c.object().childCount()));
  });
}
ENGINE_REGISTER_TYPE(CompruebaMundoController);

void CompruebaMundoController::onStart() {
  if (const DataManager* data = world().findByType<DataManager>()) mundo = data->DevuelveMundo();
  setChildrenActive(object(), false);
  // World 3 shows child 2. The lower bound keeps 0 or a negative value from turning into a huge
  // unsigned index.
  if (mundo >= 1)
    if (eng::Object* picture = object().child(static_cast<std::size_t>(mundo) - 1)) picture->setActive(true);
}
