/*
 * Shared press and release handling behind the menu buttons. A derived class forwards its two
 * pointer handlers to pulsar, which only gives feedback, and to soltar, which undoes the shrink,
 * repeats the hit test and then calls the derived actuar. The style given to the constructor
 * selects the feedback, the fade-in gate and the one-shot lock. A derived onStart or onFrame has
 * to call the one here as well, or a fade-in button never finds its image and stays unpressable.
 */
#include "game/menus/BotonController.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_events.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/flow/GameControl.hpp"

bool BotonController::IsPointerOverUIObject() const {
  // The front hit is compared by name, not by identity, so renaming the object without changing
  // the style's nombre makes its releases fail here. An empty hit list counts as a miss.
  const auto hits = world().system<eng::UiSystem>().raycastAll(world().pointer().position);
  return !hits.empty() && hits.front().object->name() == estilo_.nombre;
}

void BotonController::onStart() {
  if (!estilo_.fundido) return;
  if (eng::Object* c = object().child(0)) imagen = c->getBehaviour<eng::Image>();
}

void BotonController::onFrame() {
  // The comparison is exact: a fade that stops at 0.99 keeps pulsar closed. Once set, visible is
  // not cleared here, so a later fade-out does not lock the button again.
  if (estilo_.fundido && !visible)
    if (const eng::Image* i = imagen.get(); i && i->color.a == 1.0f) visible = true;
}

void BotonController::pulsar() {
  if (bloqueado || botonTocado) return;
  if (estilo_.fundido && !visible) return;
  if (estilo_.respuesta == Respuesta::Ninguna) return;
  const eng::Vec3 s = object().localScale();
  // The scale is assigned, not multiplied, so two presses without a release between them give 0.9
  // and not 0.81.
  object().setLocalScale({kEscalaPulsado, kEscalaPulsado, s.z});
  if (estilo_.respuesta == Respuesta::ParaAnimacion)
    if (auto* animator = object().getBehaviour<eng::Animator>()) animator->setEnabled(false);
  if (eng::AudioSource* click = object().getBehaviour<eng::AudioSource>()) {
    if (estilo_.respuesta == Respuesta::SonidoReiniciado || !click->isPlaying()) click->play();
  }
}

void BotonController::soltar() {
  if (bloqueado || botonTocado) return;
  if (estilo_.respuesta != Respuesta::Ninguna) {
    // This comes before the hit test so that a finger lifted outside the button still brings it
    // back to full size.
    const eng::Vec3 s = object().localScale();
    object().setLocalScale({1, 1, s.z});
  }
  if (!IsPointerOverUIObject()) return;
  // Set before actuar, so a second release that arrives while the started routine is still waiting
  // is turned away at the top.
  if (estilo_.unaVez) botonTocado = true;
  actuar();
}

void BotonController::comprobarForma(eng::ContractReport& report, std::string_view pulsarName,
                                     std::string_view soltarName) const {
  const eng::Object& o = object();
  if (o.name() != estilo_.nombre)
    report.fail(o, "this button must be named \"" + std::string(estilo_.nombre) + "\" for its hit test");
  if (!o.getBehaviour<eng::Rect>()) report.fail(o, "a button needs a Rect");
  const eng::Image* own = o.getBehaviour<eng::Image>();
  if (!own || !own->raycastTarget) report.fail(o, "a button needs an Image that catches the pointer");
  const eng::PointerEvents* events = o.getBehaviour<eng::PointerEvents>();
  if (!events || events->onPointerDown != pulsarName || events->onPointerUp != soltarName)
    report.fail(o, "a button needs PointerEvents with onPointerDown \"" + std::string(pulsarName) +
                       "\" and onPointerUp \"" + std::string(soltarName) + "\"");
  if (estilo_.respuesta != Respuesta::Ninguna && !o.getBehaviour<eng::AudioSource>())
    report.fail(o, "a button needs its click AudioSource");
  if (estilo_.respuesta == Respuesta::ParaAnimacion && !o.getBehaviour<eng::Animator>())
    report.fail(o, "this button needs its idle Animator");
  if (estilo_.fundido) {
    const eng::Object* c = o.child(0);
    if (!c || !c->getBehaviour<eng::Image>()) report.fail(o, "a fade-in button needs an Image on child 0");
  }
  // Children in front of the button must let touches through, or no release ever passes the test.
  for (const eng::Object* c : o.children()) {
    const eng::Image* i = c->getBehaviour<eng::Image>();
    if (i && i->raycastTarget)
      report.fail(*c, "a button's child must not catch the pointer (raycastTarget false)");
  }
}

eng::Routine BotonController::CargarEscena(eng::World& world, std::string escena) {
  // The scene name is a by-value parameter, so the routine owns its copy across suspensions.
  // Without a GameControl nothing is loaded and the routine just ends a frame later.
  if (GameControl* gc = world.findByType<GameControl>()) gc->CargarNivel(std::move(escena));
  co_await eng::WaitFrame{};
}
