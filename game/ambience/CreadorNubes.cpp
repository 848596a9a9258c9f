/*
 * Runs one endless routine, begun at start, that waits and then tries to make a cloud. Each try
 * first drops the clouds that are gone from the list, so the cap counts just those still standing,
 * and a new cloud joins the same list.
 */
#include "game/ambience/CreadorNubes.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

#include <algorithm>

void CreadorNubes::describe(eng::TypeBuilder<CreadorNubes>& t) {
  t.field("tiempo", &CreadorNubes::tiempo)
      .field("rango", &CreadorNubes::rango)
      .field("_nube1", &CreadorNubes::_nube1)
      .field("maxNubes", &CreadorNubes::maxNubes)
      .check([](const CreadorNubes& c) {
        return c.maxNubes > 0 ? std::string() : std::string("expected at least one cloud");
      });
}
ENGINE_REGISTER_TYPE(CreadorNubes);

void CreadorNubes::onStart() { startRoutine(CrearNube()); }

eng::Routine CreadorNubes::CrearNube() {
  for (;;) {
    co_await eng::WaitRealSeconds{tiempo};
    HacerNube();
  }
}

int CreadorNubes::NubesVivas() {
  // A cloud marked for destruction can still have a live reference; testing the mark as well frees
  // its place at once.
  std::erase_if(nubes, [](const eng::ObjectRef& n) { return !n || n->markedForDestruction(); });
  return static_cast<int>(nubes.size());
}

void CreadorNubes::HacerNube() {
  if (_nube1.empty() || NubesVivas() >= maxNubes) return;
  const eng::Vec3 at = object().position();
  const float posY = world().random().realNumber(at.y, at.y + rango);
  eng::Object* nube = world().instantiate(_nube1, {at.x, posY, 11}, 0, world().findByName("Nubes"));
  if (nube) nubes.push_back(nube);
}
