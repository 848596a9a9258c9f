#pragma once
// The cloud spawner: every `tiempo` real-time seconds (so also during an in-game pause) it makes a
// copy of `_nube1` at its own x and a height drawn between its y and its y + `rango` (both ends
// included), at depth 11, as a child of the object named "Nubes" (kept at the root when there is
// none). The first cloud comes `tiempo` seconds after the spawner starts.
//
// At most `maxNubes` of its clouds are alive at once: while that many stand (a long pause stacks
// them at the spawner), the spawner waits out its turns without making more.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <vector>

class CreadorNubes : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<CreadorNubes>& t);

  float tiempo = 10;
  float rango = 5;
  eng::Template _nube1;
  int maxNubes = 20;

  // The spawner's clouds still alive.
  int NubesVivas();

 protected:
  void onStart() override;

 private:
  eng::Routine CrearNube();
  void HacerNube();

  std::vector<eng::ObjectRef> nubes;
};
