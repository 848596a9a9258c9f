/*
 * Registers the two test components under the names that clips use, and writes down the events the
 * listener receives. Each entry carries the frame it came in, so take(2) on frame 16 becomes
 * "take2@16" and tests can compare order and timing as one list.
 */
#include "anim_probe.hpp"

#include "engine/core/world.hpp"

namespace animtest {

void AnimProbe::describe(eng::TypeBuilder<AnimProbe>& t) {
  t.field("color", &AnimProbe::color)
      .field("offset", &AnimProbe::offset, &AnimProbe::offsetChanged)
      .field("where", &AnimProbe::where)
      .field("amount", &AnimProbe::amount)
      .field("count", &AnimProbe::count)
      .field("on", &AnimProbe::on)
      .field("label", &AnimProbe::label);
}
ENGINE_REGISTER_TYPE(AnimProbe);

void AnimListener::describe(eng::TypeBuilder<AnimListener>& t) {
  // Clip events look methods up by these quoted names, not by the C++ ones.
  t.method("Ping", &AnimListener::ping).method("Take", &AnimListener::take);
}
ENGINE_REGISTER_TYPE(AnimListener);

void AnimListener::ping() { heard.push_back("ping@" + std::to_string(world().time().frameCount())); }
void AnimListener::take(float v) {
  heard.push_back("take" + std::to_string(static_cast<int>(v)) + "@" +
                  std::to_string(world().time().frameCount()));
}

}  // namespace animtest
