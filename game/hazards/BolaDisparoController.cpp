/*
 * Ends an enemy's shot when it hits something, leaves its bounds or outlives the player's run. The
 * step check in onPhysicsStep and the tag cases in onTriggerEnter all finish in remove, where the
 * first to arrive wins. The bounds come from setBounds or, if that was not called before onStart,
 * from a search of the world's colliders; onStart then widens them for the rest of the shot's
 * life.
 */
#include "game/hazards/BolaDisparoController.hpp"

#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"
#include "game/hazards/Aabb.hpp"
#include "game/player/PlayerController.hpp"

void BolaDisparoController::describe(eng::TypeBuilder<BolaDisparoController>& t) {
  t.field("destruirPlayerMuerto", &BolaDisparoController::destruirPlayerMuerto)
      .contract(
          [](const BolaDisparoController& b, eng::ContractReport& r) { checkShotTemplate(b.object(), r); });
}
ENGINE_REGISTER_TYPE(BolaDisparoController);

Aabb BolaDisparoController::levelBounds(const eng::World& world) {
  Aabb caja;
  // The box starts invalid and so adds nothing to the merge; with no "Limites" collider it is
  // returned still invalid, which onStart tests for.
  for (const eng::Collider* c : world.findAllByType<eng::Collider>())
    if (c->object().compareTag("Limites")) caja = merge(caja, boxOf(*c));
  return caja;
}

void BolaDisparoController::checkShotTemplate(const eng::Object& bola, eng::ContractReport& r) {
  if (bola.compareTag("Untagged"))
    r.fail(bola,
           "a shot must not be tagged \"Untagged\": shots end on untagged objects, so they would end each "
           "other");
  if (!bola.getBehaviour<eng::Body>()) r.fail(bola, "a shot needs a Body");
  const auto* area = bola.getBehaviour<eng::Collider>();
  if (!area || !area->isTrigger()) r.fail(bola, "a shot needs a trigger collider");
  if (!bola.getBehaviour<BolaDisparoController>()) r.fail(bola, "a shot needs BolaDisparoController");
}

void BolaDisparoController::setBounds(const Aabb& l) {
  bounds = l;
  boundsGiven = true;
}

void BolaDisparoController::onStart() {
  _player = world().findByType<PlayerController>();
  if (!boundsGiven) bounds = levelBounds(world());
  if (bounds.valid) {
    bounds = bounds.grown(kMargin);
  } else {
    // Widening keeps `valid` as it is, so an invalid box has to be replaced, not grown: a shot
    // starting at (5, 0) gets x from -95 to 105 and y from -100 to 100.
    const eng::Vec2 aqui = object().position().xy();
    bounds = Aabb{aqui, aqui, true}.grown(kReachWithoutBounds);
  }
}

void BolaDisparoController::onPhysicsStep() {
  const PlayerController* player = _player.get();
  if (destruirPlayerMuerto && player && (player->DevuelveMuerto() || player->DevuelveNivelCompletado())) {
    remove();
    return;
  }
  // The bound is known from the shot's first frame on.
  if (bounds.valid && !bounds.contains(object().position().xy())) remove();
}

void BolaDisparoController::onTriggerEnter(eng::Collider& other) {
  // An entry delivered after the shot has ended is dropped, so a shot that met a wall first cannot
  // then kill the player.
  if (removed_) return;
  const eng::Object& otro = other.object();
  if (otro.compareTag("Player")) {
    // The shot is marked as removed before the death is announced, so whatever AsignaMuerto sets
    // off finds it already ended.
    remove();
    if (!_player) _player = world().findByType<PlayerController>();
    if (PlayerController* player = _player.get(); player && !player->DevuelveMuerto())
      player->AsignaMuerto(true);
  } else if (otro.compareTag("Untagged")) {
    remove();
  }
}

void BolaDisparoController::remove() {
  if (removed_) return;
  removed_ = true;
  object().setActive(false);
  world().destroy(object());
}
