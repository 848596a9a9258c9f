/*
 * Moves enemies and their faces directly by position, both only while playerInPlay() holds.
 */
#include "game/hazards/Chase.hpp"

#include "engine/core/object.hpp"
#include "engine/physics/body.hpp"
#include "game/player/PlayerController.hpp"

bool playerInPlay(const PlayerController* jugador) {
  return jugador && !jugador->DevuelveMuerto() && !jugador->DevuelveNivelCompletado() &&
         !jugador->DevuelvePausado();
}

void chaseStep(eng::Object& enemigo, bool parado, const PlayerController* jugador, const eng::Object* target,
               float speed, float stopDistance, float paso) {
  if (!parado && playerInPlay(jugador)) {
    // Without a target the enemy stays put, and its body's velocity is left alone.
    if (!target) return;
    const eng::Vec2 desde = enemigo.position().xy();
    const eng::Vec2 hacia = target->position().xy();
    // The distance is tested before the move: at speed 2 and a step of 0.02 the enemy moves 0.04,
    // so from 1.01 with a stop distance of 1 it ends at 0.97.
    if (eng::Vec2::distance(desde, hacia) > stopDistance)
      enemigo.setPosition(eng::Vec3(eng::Vec2::moveTowards(desde, hacia, speed * paso), 0));
    return;
  }
  if (auto* body = enemigo.getBehaviour<eng::Body>()) body->setVelocity({0, 0});
}

void lookAtPlayer(eng::Object& cara, bool enemigoParado, const PlayerController* jugador) {
  // playerInPlay() is false for null, so `jugador` can be dereferenced below.
  if (enemigoParado || !playerInPlay(jugador)) return;
  constexpr float kLimite = 0.25f;
  const eng::Vec2 d = jugador->object().position().xy() - cara.position().xy();
  const eng::Vec3 local = cara.localPosition();
  // A player 3 to the right and 0.1 above gives (0.25, 0.1); the depth is kept.
  cara.setLocalPosition({std::clamp(d.x, -kLimite, kLimite), std::clamp(d.y, -kLimite, kLimite), local.z});
}
