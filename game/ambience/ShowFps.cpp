/*
 * Averages the frame length over time, inverts it and writes the result to the text on each frame,
 * even while the counter is hidden, since hiding changes just the alpha.
 */
#include "game/ambience/ShowFps.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"

#include <cmath>
#include <limits>
#include <string>

void ShowFps::describe(eng::TypeBuilder<ShowFps>& t) {
  t.field("fpsText", &ShowFps::fpsText)
      .field("deltaTime", &ShowFps::deltaTime)
      .method("VisibleInvisible", &ShowFps::VisibleInvisible)
      .contract([](const ShowFps& s, eng::ContractReport& report) {
        if (s.fpsText && !s.fpsText->getBehaviour<eng::Text>())
          report.fail(*s.fpsText, "ShowFps.fpsText must name an object with a Text");
      });
}
ENGINE_REGISTER_TYPE(ShowFps);

std::optional<int> ShowFps::FramesPorSegundo(float deltaTime) {
  const double fps = std::ceil(1.0 / static_cast<double>(deltaTime));
  // A length of 0 gives infinity, which fails the upper bound, and the negated test also rejects
  // NaN. It must come before the cast, which is undefined for values an int cannot hold.
  if (!(fps >= 0 && fps <= static_cast<double>(std::numeric_limits<int>::max()))) return std::nullopt;
  return static_cast<int>(fps);
}

void ShowFps::onFrame() {
  if (world().appEvents().frameCounter) VisibleInvisible();
  // Closes a tenth of the gap per frame. From the default 0, a first frame of 0.02 s gives 0.002,
  // so the earliest readings run high.
  deltaTime += (time().deltaTime() - deltaTime) * 0.1f;
  eng::Text* text = texto();
  if (!text) return;
  if (const auto fps = FramesPorSegundo(deltaTime)) text->text = std::to_string(*fps) + " fps";
}

void ShowFps::VisibleInvisible() {
  eng::Text* text = texto();
  if (!text) return;
  if (text->color.a == 1.0f)
    text->color.a = 0;
  else if (text->color.a == 0.0f)
    text->color.a = 1;
}
