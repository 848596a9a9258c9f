/*
 * Keeps the offset from the centre as state, turns it a little each physics step and places the
 * object at centre plus offset.
 */
#include "game/platforms/CircularMovement.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/player/PlayerController.hpp"

#include <cmath>

void CircularMovement::describe(eng::TypeBuilder<CircularMovement>& t) {
  t.field("center", &CircularMovement::center)
      .field("degreesPerSecond", &CircularMovement::degreesPerSecond)
      .method("AcelerarMovimiento", &CircularMovement::AcelerarMovimiento)
      .method("PararMovimiento", &CircularMovement::PararMovimiento)
      .contract([](const CircularMovement& c, eng::ContractReport& r) {
        if (!c.center) r.fail(c.object(), "CircularMovement needs its center set to the object it orbits");
      });
}
ENGINE_REGISTER_TYPE(CircularMovement);

void CircularMovement::onStart() {
  // The authored distance is captured here once; without a centre the offset stays zero.
  if (const eng::Object* c = center.get()) v = object().position() - c->position();
}

void CircularMovement::onPhysicsStep() {
  if (parar) return;
  const PlayerController* player = jugador.get(world());
  const eng::Object* centro = center.get();
  if (!player || player->DevuelveMuerto() || !centro) return;
  // At -65 degrees per second a 0.02 s step turns the offset by -1.3 degrees.
  const float theta = degreesPerSecond * time().deltaTime() * eng::kDegToRad;
  const float c = std::cos(theta), s = std::sin(theta);
  // Both new components are computed from the old `v` before it is assigned; z is kept.
  v = {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
  object().setPosition(centro->position() + v);
}
