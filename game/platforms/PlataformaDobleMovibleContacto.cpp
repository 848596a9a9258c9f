#include "game/platforms/PlataformaDobleMovibleContacto.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/platforms/PlataformaDobleMovible.hpp"
#include "game/player/PlayerController.hpp"

namespace {
PlataformaDobleMovible* plataformaDe(const eng::Object& zona) {
  const eng::Object* plato = zona.parent();
  const eng::Object* plataforma = plato ? plato->parent() : nullptr;
  return plataforma ? plataforma->getBehaviour<PlataformaDobleMovible>() : nullptr;
}
}  // namespace

void PlataformaDobleMovibleContacto::describe(eng::TypeBuilder<PlataformaDobleMovibleContacto>& t) {
  t.contract([](const PlataformaDobleMovibleContacto& c, eng::ContractReport& r) {
    const eng::Object& o = c.object();
    if (!plataformaDe(o))
      r.fail(o,
             "the contact zone must sit two levels below a PlataformaDobleMovible (a child of one of its "
             "plates)");
    const auto* area = o.getBehaviour<eng::Collider>();
    if (!area || !area->isTrigger) r.fail(o, "the contact zone needs a trigger collider on its object");
  });
}
ENGINE_REGISTER_TYPE(PlataformaDobleMovibleContacto);

void PlataformaDobleMovibleContacto::onTriggerEnter(eng::Collider& other) {
  if (!other.object().compareTag("Player")) return;
  auto* player = world().findByType<PlayerController>();
  if (!player || !player->DevuelveInvencible()) return;
  if (auto* plataforma = plataformaDe(object())) plataforma->AsignarContactoPlayer(true);
}
