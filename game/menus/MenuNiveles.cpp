/*
 * Loads the opening scene of a chosen world, with six argument-free methods registered by name
 * that all pass their number to cargar.
 */
#include "game/menus/MenuNiveles.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <string>

void MenuNiveles::describe(eng::TypeBuilder<MenuNiveles>& t) {
  t.method("CargarLevel1", &MenuNiveles::CargarLevel1)
      .method("CargarLevel2", &MenuNiveles::CargarLevel2)
      .method("CargarLevel3", &MenuNiveles::CargarLevel3)
      .method("CargarLevel4", &MenuNiveles::CargarLevel4)
      .method("CargarLevel5", &MenuNiveles::CargarLevel5)
      .method("CargarLevel6", &MenuNiveles::CargarLevel6);
}
ENGINE_REGISTER_TYPE(MenuNiveles);

// World 3 becomes "Level3.1"; the number isn't checked here.
void MenuNiveles::cargar(int mundo) { world().loadScene("Level" + std::to_string(mundo) + ".1"); }
