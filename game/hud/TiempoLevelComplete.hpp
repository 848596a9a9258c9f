#pragma once
// The world's time on the level complete screen, "mm:ss.hh" from the stopped stopwatch. Without a
// TiempoLevelController it keeps its authored text.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/fwd.hpp"

class TiempoLevelComplete : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<TiempoLevelComplete>& t);

 protected:
  void onStart() override;

 private:
  eng::Handle<eng::Text> _textoTiempo;
};
