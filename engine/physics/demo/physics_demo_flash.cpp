/*
 * Counts trigger entries and starts one flash routine for each. Overlapping routines share
 * flashing_ and restColor_, so the sprite regains its colour only when the last of them ends.
 */
#include "engine/physics/demo/physics_demo_flash.hpp"

#include "engine/core/object.hpp"
#include "engine/render/sprite.hpp"

#include <string>

namespace eng {

void PhysicsDemoFlash::describe(TypeBuilder<PhysicsDemoFlash>& t) {
  t.field("flashColor", &PhysicsDemoFlash::flashColor)
      .field("flashSeconds", &PhysicsDemoFlash::flashSeconds)
      .check([](const PhysicsDemoFlash& f) {
        return f.flashSeconds >= 0 ? "" : std::string("expected a number of 0 or more");
      })
      .contract([](const PhysicsDemoFlash& f, ContractReport& r) {
        if (!f.object().getBehaviour<Sprite>())
          r.fail(f.object(), "PhysicsDemoFlash needs a Sprite on the same object");
      });
}
ENGINE_REGISTER_TYPE(PhysicsDemoFlash);

void PhysicsDemoFlash::onTriggerEnter(Collider&) {
  ++entries_;
  startRoutine(Flash());
}

Routine PhysicsDemoFlash::Flash() {
  Sprite* sprite = object().getBehaviour<Sprite>();
  if (!sprite) co_return;
  // Only the first flash saves the colour; a later one would save flashColor. With 0.25 s flashes
  // begun at 0 and 0.1 s, the first ends with the count at 1 and the second restores at about 0.35
  // s.
  if (flashing_++ == 0) restColor_ = sprite->color;
  sprite->color = flashColor;
  co_await WaitRealSeconds{flashSeconds};
  if (--flashing_ > 0) co_return;
  // Looked up again because the sprite may have been removed during the wait.
  if (Sprite* still = object().getBehaviour<Sprite>()) still->color = restColor_;
}

}  // namespace eng
