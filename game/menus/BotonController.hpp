#pragma once
// The pattern every tappable control follows. The button's UI element binds its PointerEvents
// press to the class's Tocando... handler and its release to the ...Tocado handler:
// - press: unless locked (`bloqueado`), already fired (`botonTocado`) or, for a fade-in button,
//   not yet fully faded in (`visible`), shrink to (0.9, 0.9, z), optionally switch off the idle
//   Animator, and play the click AudioSource of the same object (only if idle, or restarted);
// - release: unless locked or fired, back to (1, 1, z); then the UI hit test under the pointer,
//   and only when its front-most raycast target bears the button's object name, the button acts
//   (one-shot buttons mark themselves fired first). The release does not look at `visible`.
// A fade-in button takes the Image of its first child before its first frame and becomes pressable
// for good once that image's alpha is exactly 1.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/ui/fwd.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

class BotonController : public eng::Behaviour {
 public:
  enum class Respuesta {
    Ninguna,           // no shrink, no sound
    SonidoSiLibre,     // shrink; click only when the source is not playing
    ParaAnimacion,     // shrink, switch off the Animator, click only when not playing
    SonidoReiniciado,  // shrink; click restarted every time
  };
  struct Estilo {
    std::string_view nombre;  // the object name the hit test looks for
    Respuesta respuesta;
    bool fundido;  // fade-in gate
    bool unaVez;   // sets botonTocado when it acts
  };

  static constexpr float kEscalaPulsado = 0.9f;

  // Whether content may lock the button from outside (the options toggles and link buttons).
  enum class Lock { None, Outside };

  // The field list every button class starts from: the handlers its PointerEvents binding calls on
  // press and on release, under those names (a button that acts on the press has no release
  // binding: "" and null), the outside lock "Bloquear" with Lock::Outside, and the layout contract:
  // comprobarForma with the two names, then `ownChecks` (the button's own parts) when given.
  template <class T>
  static void describeButton(
      eng::TypeBuilder<T>& t, const char* pressName, std::type_identity_t<void (T::*)()> press,
      const char* releaseName, std::type_identity_t<void (T::*)()> release, Lock lock = Lock::None,
      std::type_identity_t<std::function<void(const T&, eng::ContractReport&)>> ownChecks = {}) {
    t.method(pressName, press);
    if (release) t.method(releaseName, release);
    if (lock == Lock::Outside) t.method("Bloquear", &BotonController::Bloquear);
    t.contract(
        [pressName, releaseName, ownChecks = std::move(ownChecks)](const T& b, eng::ContractReport& report) {
          b.comprobarForma(report, pressName, releaseName);
          if (ownChecks) ownChecks(b, report);
        });
  }

  explicit BotonController(Estilo estilo) : estilo_(estilo) {}

  // The front-most raycast target under the pointer bears this button's object name.
  bool IsPointerOverUIObject() const;

  // The outside lock, for authored events (the options toggles and link buttons register it).
  void Bloquear(bool valor) { bloqueado = valor; }
  bool DevuelveBloqueado() const { return bloqueado; }
  bool DevuelveTocado() const { return botonTocado; }
  bool DevuelveVisible() const { return visible; }
  const Estilo& estilo() const { return estilo_; }

  // The layout every button of this style needs: its name, a raycast target of its own, the
  // PointerEvents binding, the click source, the idle Animator, the first child's image.
  void comprobarForma(eng::ContractReport& report, std::string_view pulsar, std::string_view soltar) const;

 protected:
  void pulsar();
  void soltar();
  // The button's action, after the hit test passed.
  virtual void actuar() = 0;
  // The one step of a button that changes the scene: GameControl's CargarNivel(escena) when there
  // is a GameControl, then one frame.
  static eng::Routine CargarEscena(eng::World& world, std::string escena);

  void onStart() override;
  void onFrame() override;

  bool bloqueado = false;
  bool botonTocado = false;
  bool visible = false;
  // The first child's Image of a fade-in button.
  eng::Handle<eng::Image> imagen;

 private:
  Estilo estilo_;
};
