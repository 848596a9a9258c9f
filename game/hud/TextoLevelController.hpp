#pragma once
// The HUD label of the part being played: "2/3" for part 2 of a three-part world. Without a
// GameControl it keeps its authored text.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/fwd.hpp"

class TextoLevelController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TextoLevelController>& t);

 protected:
  void onStart() override;

 private:
  eng::Handle<eng::Text> _text;
};
