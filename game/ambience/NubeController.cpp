/*
 * Sets a cloud's opacity and gives it one random push when it starts, then compares its position
 * with the camera's on each frame and destroys it once it is too far off on either axis. While no
 * camera is found the distance check is skipped and the cloud stays.
 */
#include "game/ambience/NubeController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"

#include <cmath>

namespace {

// Overwrites the alpha of the sprites on the object and, by recursion, on all its descendants.
void setAlpha(eng::Object& o, float alpha) {
  for (eng::Sprite* s : o.getBehaviours<eng::Sprite>()) s->color.a = alpha;
  for (eng::Object* child : o.children()) setAlpha(*child, alpha);
}

}  // namespace

void NubeController::describe(eng::TypeBuilder<NubeController>& t) {
  t.field("sinOpacidad", &NubeController::sinOpacidad)
      .field("numOpacidad", &NubeController::numOpacidad)
      .field("speedMin", &NubeController::speedMin)
      .field("speedMax", &NubeController::speedMax)
      .contract([](const NubeController& n, eng::ContractReport& report) {
        const eng::Object& o = n.object();
        if (!o.compareTag("Nube")) report.fail(o, "a cloud must be tagged \"Nube\", or no remover takes it");
        if (!o.getBehaviour<eng::Sprite>()) report.fail(o, "a cloud needs a Sprite on its object");
        if (!o.getBehaviour<eng::Body>()) report.fail(o, "a cloud needs a Body on its object to drift");
      });
}
ENGINE_REGISTER_TYPE(NubeController);

void NubeController::onStart() {
  setAlpha(object(), sinOpacidad ? 1.0f : numOpacidad);
  if (eng::Body* body = object().getBehaviour<eng::Body>()) {
    // speedMax comes first because it is the lower number: the defaults draw from -30 to -15.
    const float s = world().random().realNumber(speedMax, speedMin);
    body->addForce({s, 0});
  }
}

void NubeController::onFrame() {
  const eng::Camera* camera = camara.get(world());
  if (!camera) return;
  const eng::Vec3 at = object().position(), centre = camera->object().position();
  // With a view size of 7 the limit is 14 world units, applied to x and y separately.
  const float limit = kDistanciaFuera * camera->viewSize;
  if (std::abs(at.x - centre.x) > limit || std::abs(at.y - centre.y) > limit) object().destroy();
}
