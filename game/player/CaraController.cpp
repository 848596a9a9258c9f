/*
 * Places the player's face by rewriting its local position in the physics step, from the steering
 * angle during a touch and from the body's velocity otherwise, and drives the animator bool behind
 * the happy look. A star sets that bool for a moment through a routine; completion sets it for
 * good in the physics step, once PlayerController has asked for it. Both share the bool, so the
 * routine looks at the player's state before clearing it.
 */
#include "game/player/CaraController.hpp"

#include "engine/anim/anim_controller.hpp"
#include "engine/anim/anim_file.hpp"
#include "engine/anim/animator.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "game/player/PlayerController.hpp"
#include "game/player/TouchController.hpp"

#include <algorithm>

void CaraController::describe(eng::TypeBuilder<CaraController>& t) {
  t.method("AsignarCaraNivelCompletado", &CaraController::AsignarCaraNivelCompletado)
      .method("AsignarCaraEstrellaCogida", &CaraController::AsignarCaraEstrellaCogida)
      .contract([](const CaraController& c, eng::ContractReport& r) {
        const eng::Object& o = c.object();
        const auto* anim = o.getBehaviour<eng::Animator>();
        if (!anim) {
          r.fail(o, "CaraController needs an Animator on its object");
        } else {
          std::string error;
          const auto ctrl =
              eng::AnimFile::loadController(c.world().contentDir() + "/anims", anim->controller, error);
          const int param = ctrl ? ctrl->findParam(kParametroFeliz) : -1;
          if (!ctrl)
            r.fail(o, "the face's Animator: " + error);
          else if (param < 0 ||
                   ctrl->params[static_cast<std::size_t>(param)].type != eng::AnimParamType::Bool)
            r.fail(o, "the face's animator controller \"" + anim->controller +
                          "\" needs the bool parameter \"" + kParametroFeliz + "\"");
        }
        if (!o.parent() || !o.parent()->getBehaviour<PlayerController>() || o.siblingIndex() != 0)
          r.fail(o, "CaraController must sit on child 0 of the player object");
      });
}
ENGINE_REGISTER_TYPE(CaraController);

void CaraController::onStart() {
  anim = object().getBehaviour<eng::Animator>();
  _player = world().findByType<PlayerController>();
}

void CaraController::onPhysicsStep() {
  PlayerController* player = _player.get();
  if (!player) return;
  if (!player->DevuelveMuerto() && !player->DevuelveNivelCompletado()) {
    eng::Vec3 lp = object().localPosition();
    auto* touch = world().findByType<TouchController>();
    if (touch && touch->DevuelveTouching()) {
      if (auto* p = world().findByType<PlayerController>()) angle = p->DevuelveAngle();
      // Until the first nonzero angle, 0 is taken as no direction yet and the face stays put;
      // afterwards 0 is a direction like the others.
      if (angle != 0 || !primerToque) {
        primerToque = false;
        const eng::Vec2 d = eng::Vec2::fromAngle(angle);
        // The old position is fed back in, so the face eases out instead of jumping: with d.x = 1
        // from x = 0 it goes to 0.222, then 0.272, and settles at 1 / 3.5, about 0.286.
        object().setLocalPosition({(d.x + lp.x) / kDivisorMirada, (d.y + lp.y) / kDivisorMirada, lp.z});
      }
    } else {
      eng::Vec2 v;
      if (auto* body = player->object().getBehaviour<eng::Body>()) v = body->velocity();
      // A speed of 1 leans the face by 0.1; from 2 upwards the lean stays at 0.2 on that axis.
      const float x = std::clamp(v.x / kDivisorVelocidad, -kLimiteInclinacion, kLimiteInclinacion);
      const float y = std::clamp(v.y / kDivisorVelocidad, -kLimiteInclinacion, kLimiteInclinacion);
      object().setLocalPosition({x, y, lp.z});
    }
  }
  if (player->DevuelveNivelCompletado() && ponerCaraNivelCompletado && !animacionNivelCompletado) {
    animacionNivelCompletado = true;
    if (auto* a = anim.get()) a->setBool(kParametroFeliz, true);
  }
}

void CaraController::AsignarCaraEstrellaCogida() { startRoutine(IniciarCaraEstrellaCogida()); }

eng::Routine CaraController::IniciarCaraEstrellaCogida() {
  if (auto* a = anim.get()) a->setBool(kParametroFeliz, true);
  co_await eng::WaitRealSeconds{kDuracionFeliz};
  PlayerController* player = _player.get();
  // A part completed during the wait keeps the happy face, as the bool now belongs to the
  // completion.
  if (player && !player->DevuelveNivelCompletado())
    if (auto* a = anim.get()) a->setBool(kParametroFeliz, false);
}
