/*
 * Registers the two-pair row, with its fields, checks and methods supplied by `describeFila`.
 */
#include "game/platforms/PlataformaDobleMovibleX2.hpp"

#include "engine/core/registry.hpp"

void PlataformaDobleMovibleX2::describe(eng::TypeBuilder<PlataformaDobleMovibleX2>& t) {
  describeFila(t, "PlataformaDobleMovibleX2");
}
ENGINE_REGISTER_TYPE(PlataformaDobleMovibleX2);
