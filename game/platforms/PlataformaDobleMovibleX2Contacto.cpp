/*
 * Passes trigger entries of the contact zone to the PlataformaDobleMovibleX2 above it. The layout
 * contract and the run-time call share kNiveles, so content is checked at the depth that play
 * relies on.
 */
#include "game/platforms/PlataformaDobleMovibleX2Contacto.hpp"

#include "engine/core/registry.hpp"
#include "game/platforms/PlataformaDobleMovibleX2.hpp"
#include "game/platforms/SceneryRules.hpp"

void PlataformaDobleMovibleX2Contacto::describe(eng::TypeBuilder<PlataformaDobleMovibleX2Contacto>& t) {
  t.contract([](const PlataformaDobleMovibleX2Contacto& c, eng::ContractReport& r) {
    // The message names the depth in words; keep it in step with kNiveles.
    escenario::contactZoneContract<PlataformaDobleMovibleX2>(
        c.object(), r, kNiveles,
        "three levels below a PlataformaDobleMovibleX2 (a child of one of its plates)");
  });
}
ENGINE_REGISTER_TYPE(PlataformaDobleMovibleX2Contacto);

void PlataformaDobleMovibleX2Contacto::onTriggerEnter(eng::Collider& other) {
  escenario::forwardContact<PlataformaDobleMovibleX2>(object(), other, kNiveles);
}
