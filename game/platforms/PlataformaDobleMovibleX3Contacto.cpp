/*
 * Passes trigger entries of the contact zone to the PlataformaDobleMovibleX3 above it. The layout
 * contract and the run-time call share kNiveles, so content is checked at the depth that play
 * relies on.
 */
#include "game/platforms/PlataformaDobleMovibleX3Contacto.hpp"

#include "engine/core/registry.hpp"
#include "game/platforms/PlataformaDobleMovibleX3.hpp"
#include "game/platforms/SceneryRules.hpp"

void PlataformaDobleMovibleX3Contacto::describe(eng::TypeBuilder<PlataformaDobleMovibleX3Contacto>& t) {
  t.contract([](const PlataformaDobleMovibleX3Contacto& c, eng::ContractReport& r) {
    // The message names the depth in words; keep it in step with kNiveles.
    escenario::contactZoneContract<PlataformaDobleMovibleX3>(
        c.object(), r, kNiveles,
        "three levels below a PlataformaDobleMovibleX3 (a child of one of its plates)");
  });
}
ENGINE_REGISTER_TYPE(PlataformaDobleMovibleX3Contacto);

void PlataformaDobleMovibleX3Contacto::onTriggerEnter(eng::Collider& other) {
  escenario::forwardContact<PlataformaDobleMovibleX3>(object(), other, kNiveles);
}
