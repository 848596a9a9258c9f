/*
 * Shows a wind with a light bar that jumps from marker to marker, and shuts the wind off when the
 * player has to stop. onStart takes the last child as the bar and starts the march, a routine on
 * real time. The physics step works apart from it and acts only when debeParar returns a player.
 */
#include "game/platforms/VientoAnimacion.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/area_effector.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"
#include "game/player/PlayerController.hpp"

void VientoAnimacion::describe(eng::TypeBuilder<VientoAnimacion>& t) {
  t.method("PararAnimacion", &VientoAnimacion::PararAnimacion)
      .contract([](const VientoAnimacion& v, eng::ContractReport& r) {
        const eng::Object& o = v.object();
        if (!o.getBehaviour<eng::AreaEffector>())
          r.fail(o, "VientoAnimacion needs an AreaEffector on its object: the wind pushes nothing");
        const auto* area = o.getBehaviour<eng::Collider>();
        if (!area || !area->isTrigger())
          r.fail(o, "VientoAnimacion needs a trigger collider on its object: the area the wind fills");
        if (o.childCount() < 2)
          r.fail(o, "VientoAnimacion needs at least one marker and the light bar as its last child, found " +
                        std::to_string(o.childCount()) + " children");
      });
}
ENGINE_REGISTER_TYPE(VientoAnimacion);

void VientoAnimacion::onStart() {
  // Taken once at the start. Without children the reference stays empty, and the march then moves
  // nothing.
  if (const std::size_t n = object().childCount(); n > 0) barraClara = object().child(n - 1);
  startRoutine(AnimacionViento());
}

eng::Routine VientoAnimacion::AnimacionViento() {
  for (;;) {
    co_await eng::WaitRealSeconds{kPaso};
    // With 4 children the markers are 0 to 2 and the bar is 3: after marker 2 the index becomes 3,
    // 3 + 1 >= 4 holds, and it goes back to 0.
    const eng::Object* marca = object().child(static_cast<std::size_t>(contador));
    if (barraClara && marca) {
      const eng::Vec3 m = marca->localPosition();
      barraClara->setLocalPosition({m.x, m.y, barraClara->localPosition().z});
    }
    // ">=": with no marker at all the index wraps instead of running past the last child.
    if (static_cast<std::size_t>(++contador) + 1 >= object().childCount()) contador = 0;
    const auto* player = jugador();
    if (!player || player->DevuelveMuerto() || player->DevuelveNivelCompletado()) co_return;
  }
}

void VientoAnimacion::onPhysicsStep() {
  PlayerController* player = debeParar();
  if (!player) return;
  // The force goes to 0 along with the velocity below; with the force left on, the wind would set
  // the stopped body moving again.
  if (auto* efecto = object().getBehaviour<eng::AreaEffector>()) efecto->forceMagnitude = 0;
  if (auto* body = player->object().getBehaviour<eng::Body>()) body->setVelocity({0, 0});
  PararAnimacion();
}
