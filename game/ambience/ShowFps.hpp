#pragma once
// A frames-per-second counter: smooths the game-time frame length (it follows the time scale) and
// shows 1 / that length, rounded up, as "60 fps" in the Text of `fpsText`. While game time stands
// still the smoothed length decays towards 0; once its inverse no longer fits a whole number the
// text keeps the last value it showed.
//
// VisibleInvisible() shows or hides the counter (F3 on a desktop build).

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/fwd.hpp"
#include "game/flow/KeptComponent.hpp"

#include <optional>

class ShowFps : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<ShowFps>& t);

  eng::ObjectRef fpsText;
  float deltaTime = 0;

  // Text alpha exactly 1 becomes 0 and exactly 0 becomes 1; any other alpha stays.
  void VisibleInvisible();
  // ceil(1 / deltaTime), or nothing when that is not a finite whole number an int holds.
  static std::optional<int> FramesPorSegundo(float deltaTime);

 protected:
  void onFrame() override;

 private:
  eng::Text* texto() { return _texto.on(fpsText.get()); }

  KeptComponent<eng::Text> _texto;  // the Text of `fpsText`
};
