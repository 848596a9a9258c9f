/*
 * Each trigger entry starts its own routine, and overlapping routines share a count that decides
 * which one saves the sprite's colour and which one puts it back.
 */
#include "samples/physics/PhysicsDemoFlash.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/render/sprite.hpp"

#include <string>

void PhysicsDemoFlash::describe(eng::TypeBuilder<PhysicsDemoFlash>& t) {
  t.field("flashColor", &PhysicsDemoFlash::flashColor)
      .field("flashSeconds", &PhysicsDemoFlash::flashSeconds)
      .check([](const PhysicsDemoFlash& f) {
        return f.flashSeconds >= 0 ? "" : std::string("expected a number of 0 or more");
      })
      .contract([](const PhysicsDemoFlash& f, eng::ContractReport& r) {
        if (!f.object().getBehaviour<eng::Sprite>())
          r.fail(f.object(), "PhysicsDemoFlash needs a Sprite on the same object");
      });
}
ENGINE_REGISTER_TYPE(PhysicsDemoFlash);

void PhysicsDemoFlash::onTriggerEnter(eng::Collider&) {
  ++entries_;
  startRoutine(Flash());
}

eng::Routine PhysicsDemoFlash::Flash() {
  eng::Sprite* sprite = object().getBehaviour<eng::Sprite>();
  if (!sprite) co_return;
  // A later overlapping flash would save flashColor as the resting colour. Entries at 0 and 0.1 s,
  // lasting 0.25 s, count 1, 2, 1, 0, so the colour returns at 0.35 s.
  if (flashing_++ == 0) restColor_ = sprite->color;
  sprite->color = flashColor;
  co_await eng::WaitRealSeconds{flashSeconds};
  if (--flashing_ > 0) co_return;
  if (eng::Sprite* still = object().getBehaviour<eng::Sprite>()) still->color = restColor_;
}
