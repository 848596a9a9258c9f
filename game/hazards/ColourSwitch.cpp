/*
 * Switches a level between two colours: one colour's portals become solid and the other's turn
 * into ghosts. The level's colour set is an object whose four children are the groups of portals
 * and switches, and the code finds its way through it by child position alone. checkLayout()
 * therefore verifies those positions. At run time startTouch() plays the sound and marks the
 * switch as busy, and swapColours() changes the groups and clears that mark.
 */
#include "game/hazards/ColourSwitch.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/sprite.hpp"

#include <string>

namespace {

// Accepts null and objects without a Sprite, so callers can pass on the result of a child lookup
// unchecked.
void alpha(eng::Object* o, float a) {
  if (auto* s = o ? o->getBehaviour<eng::Sprite>() : nullptr) s->color.a = a;
}

// The indicator sprite of a switch assembly: child 1 of the switch (the assembly's child 0).
eng::Object* indicatorOf(const eng::Object& conjunto) {
  eng::Object* interruptor = conjunto.child(0);
  return interruptor ? interruptor->child(1) : nullptr;
}

// Children by position: 0 is the body, 1 holds the collider, 2 is the solid look and 3 the ghost
// look. The two looks are never switched on together.
void portal(const eng::Object& p, bool solido) {
  const float a = solido ? ColourSwitch::kSolidAlpha : ColourSwitch::kGhostAlpha;
  if (eng::Object* cuerpo = p.child(0)) {
    alpha(cuerpo, a);
    // Only direct children of the body are faded, not deeper ones.
    for (eng::Object* hijo : cuerpo->children()) alpha(hijo, a);
  }
  if (eng::Object* o = p.child(1))
    if (auto* caja = o->getBehaviour<eng::BoxCollider>()) caja->setEnabled(solido);
  if (eng::Object* o = p.child(2)) o->setActive(solido);
  if (eng::Object* o = p.child(3)) o->setActive(!solido);
}

// The order must follow the group positions in the colour set, since `g` is also used as the child
// index there.
const char* groupName(std::size_t g) {
  static const char* const nombres[] = {"blue portals", "red portals", "red switches", "blue switches"};
  return nombres[g];
}

}  // namespace

void ColourSwitch::checkLayout(const ColourSwitch& s, eng::ContractReport& r, std::size_t ownGroup) {
  const eng::Object& o = s.object();
  const std::string clase = s.type().name;
  if (!o.getBehaviour<eng::AudioSource>()) r.fail(o, clase + " needs an AudioSource with the switch sound");
  const eng::Object* ind = o.child(1);
  if (!ind || !ind->getBehaviour<eng::Sprite>()) r.fail(o, clase + " needs its indicator Sprite as child 1");
  const eng::Object* conjunto = o.parent();
  if (!conjunto || conjunto->child(0) != &o) r.fail(o, clase + " must be child 0 of its switch assembly");
  const eng::Object* colores = s._colores.get();
  if (!colores) {
    // An unset `_colores` is reported only when a scene is checked; either way the check stops, as
    // the rest reads from the set.
    if (r.checkingScene()) r.fail(o, clase + ": _colores must name the level's colour set");
    return;
  }
  // Stopping here keeps the group lookups below from dereferencing a null child.
  if (colores->childCount() < 4) {
    r.fail(*colores,
           "a colour set needs four groups (blue portals, red portals, red switches, blue switches), found " +
               std::to_string(colores->childCount()));
    return;
  }
  if (!conjunto || conjunto->parent() != colores->child(ownGroup))
    r.fail(o, clase + " must sit in the " + groupName(ownGroup) + " group of its colour set");
  // The set itself is checked once, by the switch that comes first in it.
  const eng::Object* primero = nullptr;
  // Red switches are searched before blue ones, so with two red and one blue the first red one is
  // chosen.
  for (std::size_t g : {kRedSwitches, kBlueSwitches})
    for (const eng::Object* e : colores->child(g)->children())
      if (!primero && e->child(0) && e->child(0)->getBehaviour<ColourSwitch>()) primero = e->child(0);
  // Other switches leave here, so a faulty portal is reported once and not once per switch. If no
  // entry has a switch as child 0, the check goes on.
  if (primero && primero != &o) return;
  for (std::size_t g : {kBluePortals, kRedPortals})
    for (const eng::Object* p : colores->child(g)->children()) {
      const eng::Object* cuerpo = p->child(0);
      const eng::Object* caja = p->child(1);
      // The count covers children 2 and 3, which only have to exist.
      if (!cuerpo || !cuerpo->getBehaviour<eng::Sprite>() || !caja ||
          !caja->getBehaviour<eng::BoxCollider>() || p->childCount() < 4)
        r.fail(*p, std::string("a portal of the ") + groupName(g) +
                       " needs its body Sprite, its BoxCollider, its solid look and its ghost look as "
                       "children 0 to 3");
    }
  for (std::size_t g : {kRedSwitches, kBlueSwitches})
    for (const eng::Object* e : colores->child(g)->children())
      if (!e->child(0) || !e->child(0)->getBehaviour<ColourSwitch>())
        r.fail(*e, std::string("an entry of the ") + groupName(g) + " needs its switch as child 0");
}

void ColourSwitch::onStart() { _sonido = object().getBehaviour<eng::AudioSource>(); }

void ColourSwitch::startTouch() {
  // A sound still playing is left to finish instead of starting over.
  if (eng::AudioSource* sonido = _sonido.get(); sonido && !sonido->isPlaying()) sonido->play();
  // Stays true until swapColours() has made its changes.
  activando = true;
}

// For a red switch the arguments would be red switches, blue portals, blue switches, red portals.
// The groups are changed with no suspension in between, so no frame shows a half-swapped level.
eng::Routine ColourSwitch::swapColours(std::size_t interruptoresPropios, std::size_t portalesOtros,
                                       std::size_t interruptoresOtros, std::size_t portalesPropios) {
  // A missing group or child skips only what needs it.
  auto grupo = [this](std::size_t g) -> const std::vector<eng::Object*>* {
    eng::Object* colores = _colores.get();
    eng::Object* o = colores ? colores->child(g) : nullptr;
    // Points at the group's own child list, not a copy, so the loops below must not add or remove
    // children.
    return o ? &o->children() : nullptr;
  };
  if (auto* lista = grupo(interruptoresPropios))
    for (eng::Object* e : *lista) alpha(indicatorOf(*e), kSolidAlpha);
  if (auto* lista = grupo(portalesOtros))
    for (eng::Object* p : *lista) portal(*p, false);
  if (auto* lista = grupo(interruptoresOtros))
    for (eng::Object* e : *lista) {
      // The other colour's switches are dimmed and told to deactivate, so that they no longer show
      // as the current choice.
      alpha(indicatorOf(*e), kDimAlpha);
      eng::Object* otro = e->child(0);
      if (auto* interruptor = otro ? otro->getBehaviour<ColourSwitch>() : nullptr) interruptor->Desactivar();
    }
  if (auto* lista = grupo(portalesPropios))
    for (eng::Object* p : *lista) portal(*p, true);
  // Only this switch is marked; others of its colour just have their indicators lit.
  activado = true;
  activando = false;
  // The wait comes after all the work, and it is what makes this function a coroutine.
  co_await eng::WaitFrame{};
}
