#pragma once
// The chase and the look that the chasing enemy and the roaming shooter share.

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/sprite.hpp"

class PlayerController;

// The player exists and is neither dead, done with the part, nor held (paused or not yet released).
bool playerInPlay(const PlayerController* jugador);

// One physics step of a chasing enemy. Awake (`parado` false) with the player in play, it glides
// towards `target` by at most speed x step, never overshooting, as long as it is farther than
// `stopDistance` (plane distance); its depth is written as 0. Otherwise (asleep, or the player dead,
// done, held or missing) it zeroes the velocity of the body on its object, if it has one.
void chaseStep(eng::Object& enemigo, bool parado, const PlayerController* jugador, const eng::Object* target,
               float speed, float stopDistance, float paso);

// One physics step of an enemy's face: it shifts inside the body towards the player, its local
// position set to the plane offset from the face to the player and then clamped to +-0.25 on each
// axis (x first). Nothing happens while the enemy sleeps or the player is not in play.
void lookAtPlayer(eng::Object& cara, bool enemigoParado, const PlayerController* jugador);

// The layout contract of a chasing enemy: a face child with its class and a Sprite, and, when it
// starts asleep, a wake-up area child (its class and a trigger collider) to wake it.
template <class Cara, class Area>
void chaserContract(const eng::Object& enemigo, bool parado, eng::ContractReport& r) {
  bool cara = false, area = false;
  for (const eng::Object* hijo : enemigo.children()) {
    cara = cara || (hijo->getBehaviour<Cara>() && hijo->getBehaviour<eng::Sprite>());
    const auto* zona = hijo->getBehaviour<eng::Collider>();
    area = area || (hijo->getBehaviour<Area>() && zona && zona->isTrigger());
  }
  if (!cara) r.fail(enemigo, "a chasing enemy needs its face (its class and a Sprite) as a child");
  if (parado && !area)
    r.fail(enemigo,
           "a chasing enemy that starts stopped needs a wake-up area (its class and a trigger collider) as a "
           "child");
}
