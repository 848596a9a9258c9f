/*
 * Passes trigger entries of the contact zone to the PlataformaDobleMovible above it. Registration
 * adds a layout contract built on the same kNiveles as the run-time call, so the depth checked in
 * content is the depth used in play.
 */
#include "game/platforms/PlataformaDobleMovibleContacto.hpp"

#include "engine/core/registry.hpp"
#include "game/platforms/PlataformaDobleMovible.hpp"
#include "game/platforms/SceneryRules.hpp"

void PlataformaDobleMovibleContacto::describe(eng::TypeBuilder<PlataformaDobleMovibleContacto>& t) {
  t.contract([](const PlataformaDobleMovibleContacto& c, eng::ContractReport& r) {
    // The message spells the depth out in words, so it has to be changed together with kNiveles.
    escenario::contactZoneContract<PlataformaDobleMovible>(
        c.object(), r, kNiveles, "two levels below a PlataformaDobleMovible (a child of one of its plates)");
  });
}
ENGINE_REGISTER_TYPE(PlataformaDobleMovibleContacto);

void PlataformaDobleMovibleContacto::onTriggerEnter(eng::Collider& other) {
  escenario::forwardContact<PlataformaDobleMovible>(object(), other, kNiveles);
}
