/*
 * Notes the player's height at start, then shifts the layer on each frame by the height gained or
 * lost since the frame before, reversed and scaled.
 */
#include "game/ambience/ParalaxBackground.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "game/player/PlayerController.hpp"

void ParalaxBackground::describe(eng::TypeBuilder<ParalaxBackground>& t) {
  t.field("paralax", &ParalaxBackground::paralax).field("paralaxSpeed", &ParalaxBackground::paralaxSpeed);
}
ENGINE_REGISTER_TYPE(ParalaxBackground);

void ParalaxBackground::onStart() {
  PlayerController* player = world().findByType<PlayerController>();
  if (!player) return;
  playerTransform = &player->object();
  lastPosY = player->object().position().y;
}

void ParalaxBackground::onFrame() {
  eng::Object* player = playerTransform.get();
  if (!player) return;
  const float y = player->position().y;
  if (paralax) {
    eng::Vec3 p = object().position();
    // With paralaxSpeed 0.5, a player rising from 2 to 3 lowers the layer by 0.5.
    p.y -= (y - lastPosY) * paralaxSpeed;
    object().setPosition(p);
  }
  lastPosY = y;
}
