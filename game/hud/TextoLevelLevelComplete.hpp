#pragma once
// The world label of the level complete screen: "WORLD 3" for the world the scene belongs to (the
// same word in both languages). Without a GameControl it keeps its authored text.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/fwd.hpp"

class TextoLevelLevelComplete : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TextoLevelLevelComplete>& t);

 protected:
  void onStart() override;

 private:
  eng::Handle<eng::Text> _textoLevel;
};
