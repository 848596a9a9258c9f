/*
 * Replays the best stored run while it records the current one. onStart opens the part's file and
 * loads its points if the ghost is to show. Each counted physics step adds the player's position
 * to carrera and raises pasos, which is also the index into mejor that Colocar draws from.
 * Completion hands the recording to the file.
 */
#include "game/player/FantasmaController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/preferences.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/collider.hpp"
#include "game/player/PlayerController.hpp"

#include <functional>

void FantasmaController::describe(eng::TypeBuilder<FantasmaController>& t) {
  t.contract([](const FantasmaController& c, eng::ContractReport& report) {
    const eng::Object* look = c.object().child(0);
    if (!look) {
      report.fail(c.object(), "FantasmaController needs the ghost's look as child 0");
      return;
    }
    // The ghost goes through everything: a collider on its look would take stars or kill.
    std::function<bool(const eng::Object&)> holdsCollider = [&](const eng::Object& o) {
      if (o.getBehaviour<eng::Collider>()) return true;
      for (const eng::Object* child : o.children())
        if (holdsCollider(*child)) return true;
      return false;
    };
    if (holdsCollider(*look)) report.fail(*look, "the ghost's look must hold no collider");
  });
}
ENGINE_REGISTER_TYPE(FantasmaController);

bool FantasmaController::DevuelveVisible() const {
  const eng::Object* look = figura.get();
  return look && look->activeSelf();
}

void FantasmaController::onStart() {
  figura = object().child(0);
  mostrar = world().preferences().getInt(kClaveOculto) != 1;
  if (auto path = RecorridoFantasma::pathIn(world().dataDir(), world().sceneName())) {
    archivo.emplace(std::move(*path));
    if (mostrar) mejor = archivo->DevuelvePuntos();
  }
  Colocar();
}

void FantasmaController::onPhysicsStep() {
  const PlayerController* player = jugador.get(world());
  if (!player || player->DevuelvePausado()) return;  // the opening still holds the wisp
  if (!terminada) {
    if (player->DevuelveNivelCompletado()) {
      CarreraTerminada(*player);
    } else if (player->DevuelveMuerto() || carrera.size() >= RecorridoFantasma::kMaxPuntos) {
      // Nothing sets this back to true, so CarreraTerminada drops a run that was cut short by a
      // death or reached the cap.
      grabando = false;
    } else if (grabando) {
      // Entry k is taken while pasos is still k, so the same index means the same moment in the
      // stored run and in this one.
      const eng::Vec3 p = player->object().position();
      carrera.push_back({p.x, p.y});
    }
  }
  ++pasos;
}

void FantasmaController::onFrame() {
  // Completion can also be noticed in a frame, between physics steps. Whichever method sees it
  // first sets terminada, and the other then skips it.
  if (!terminada) {
    const PlayerController* player = jugador.get(world());
    if (player && player->DevuelveNivelCompletado()) CarreraTerminada(*player);
  }
  Colocar();
}

void FantasmaController::CarreraTerminada(const PlayerController& player) {
  terminada = true;
  if (!grabando || !archivo || carrera.empty()) return;
  const eng::Vec3 p = player.object().position();
  carrera.push_back({p.x, p.y});
  archivo->RegistrarCarrera(std::move(carrera));
  carrera = {};
}

void FantasmaController::Colocar() {
  eng::Object* look = figura.get();
  if (!look) return;
  // With 300 points the look shows while pasos is 0 to 299 and goes at 300. An empty path hides it
  // from the first call.
  const bool visible = pasos < mejor.size();
  if (visible) look->setPosition({mejor[pasos].x, mejor[pasos].y, look->position().z});
  if (look->activeSelf() != visible) look->setActive(visible);
}
