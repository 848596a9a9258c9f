#pragma once
// The attempts of the world on the level complete screen: "x1" for a world finished at the first
// try. Without a DataManager it keeps its authored text.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/fwd.hpp"

class IntentosLevelComplete : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<IntentosLevelComplete>& t);

 protected:
  void onStart() override;

 private:
  eng::Handle<eng::Text> _textoIntentos;
};
