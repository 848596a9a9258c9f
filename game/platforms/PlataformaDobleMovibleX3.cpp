/*
 * Registers the three-pair row; `describeFila` supplies the same fields and checks as for two.
 */
#include "game/platforms/PlataformaDobleMovibleX3.hpp"

#include "engine/core/registry.hpp"

void PlataformaDobleMovibleX3::describe(eng::TypeBuilder<PlataformaDobleMovibleX3>& t) {
  describeFila(t, "PlataformaDobleMovibleX3");
}
ENGINE_REGISTER_TYPE(PlataformaDobleMovibleX3);
