#include "game/ambience/FPSTarget.hpp"

#include "engine/core/device.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

void FPSTarget::describe(eng::TypeBuilder<FPSTarget>& t) {
  // The platform takes only positive rates; another value would be asked for again every frame.
  t.field("target", &FPSTarget::target).check([](const FPSTarget& f) {
    return f.target > 0 ? std::string() : std::string("expected a positive frame rate");
  });
}
ENGINE_REGISTER_TYPE(FPSTarget);

void FPSTarget::onCreate() { world().device().setTargetFrameRate(target); }

void FPSTarget::onFrame() {
  if (world().device().targetFrameRate() != target) world().device().setTargetFrameRate(target);
}
