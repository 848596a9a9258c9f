#include "game/hazards/BolaDisparoController.hpp"

#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/collider.hpp"
#include "game/hazards/Caja.hpp"
#include "game/player/PlayerController.hpp"

void BolaDisparoController::describe(eng::TypeBuilder<BolaDisparoController>& t) {
  t.field("destruirPlayerMuerto", &BolaDisparoController::destruirPlayerMuerto)
      .contract(
          [](const BolaDisparoController& b, eng::ContractReport& r) { contratoPlantilla(b.object(), r); });
}
ENGINE_REGISTER_TYPE(BolaDisparoController);

Caja BolaDisparoController::limitesDelNivel(const eng::World& world) {
  Caja caja;
  for (const eng::Collider* c : world.findAllByType<eng::Collider>())
    if (c->object().compareTag("Limites")) caja = unir(caja, cajaDe(*c));
  return caja;
}

void BolaDisparoController::contratoPlantilla(const eng::Object& bola, eng::ContractReport& r) {
  if (bola.compareTag("Untagged"))
    r.fail(bola,
           "a shot must not be tagged \"Untagged\": shots end on untagged objects, so they would end each "
           "other");
  if (!bola.getBehaviour<eng::Body>()) r.fail(bola, "a shot needs a Body");
  const auto* area = bola.getBehaviour<eng::Collider>();
  if (!area || !area->isTrigger()) r.fail(bola, "a shot needs a trigger collider");
  if (!bola.getBehaviour<BolaDisparoController>()) r.fail(bola, "a shot needs BolaDisparoController");
}

void BolaDisparoController::AsignarLimites(const Caja& l) {
  limites = l;
  limitesAsignados = true;
}

void BolaDisparoController::onStart() {
  _player = world().findByType<PlayerController>();
  if (!limitesAsignados) limites = limitesDelNivel(world());
  if (limites.valida) {
    limites = limites.ampliada(kMargen);
  } else {
    const eng::Vec2 aqui = object().position().xy();
    limites = Caja{aqui, aqui, true}.ampliada(kSinLimites);
  }
}

void BolaDisparoController::onPhysicsStep() {
  const PlayerController* player = _player.get();
  if (destruirPlayerMuerto && player && (player->DevuelveMuerto() || player->DevuelveNivelCompletado())) {
    quitar();
    return;
  }
  // The bound is known from the shot's first frame on.
  if (limites.valida && !limites.contiene(object().position().xy())) quitar();
}

void BolaDisparoController::onTriggerEnter(eng::Collider& other) {
  if (quitada) return;
  const eng::Object& otro = other.object();
  if (otro.compareTag("Player")) {
    quitar();
    if (!_player) _player = world().findByType<PlayerController>();
    if (PlayerController* player = _player.get(); player && !player->DevuelveMuerto())
      player->AsignaMuerto(true);
  } else if (otro.compareTag("Untagged")) {
    quitar();
  }
}

void BolaDisparoController::quitar() {
  if (quitada) return;
  quitada = true;
  object().setActive(false);
  world().destroy(object());
}
