#pragma once
// What the blue and the red colour switches share. All the portals and colour switches of a level
// hang under one colour set (`_colores`), with four children in this order:
//   0 the blue portals, 1 the red portals, 2 the red switch assemblies, 3 the blue switch assemblies.
// A portal: child 0 the body sprite (its direct children are sprites too), child 1 the BoxCollider
// that makes it solid, child 2 shown only while solid, child 3 shown only while a ghost.
// A switch assembly: child 0 the switch (its class and an AudioSource with the switch sound; its
// child 1 is the indicator sprite), and its touch area as another child.
//
// Choosing a colour, all at once inside the touch: the indicators of the chosen colour light up
// (alpha 1), the other colour's portals turn to ghosts (alpha 0.1, collider off), the other
// colour's indicators dim (alpha 0.3) and their switches are re-armed, the chosen colour's portals
// turn solid (alpha 1, collider on). Only the alpha of sprites changes, and only that of a body and
// its direct children. The touched switch then ignores touches until the other colour is chosen.

#include "engine/audio/fwd.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"

class ColourSwitch : public eng::Behaviour {
 public:
  enum Group : std::size_t { kBluePortals = 0, kRedPortals = 1, kRedSwitches = 2, kBlueSwitches = 3 };
  static constexpr float kSolidAlpha = 1.0f;
  static constexpr float kGhostAlpha = 0.1f;
  static constexpr float kDimAlpha = 0.3f;

  eng::ObjectRef _colores;  // level content

  void Desactivar() { activado = false; }
  bool DevuelveActivado() const { return activado; }

 protected:
  template <class T>
  static void describeCommon(eng::TypeBuilder<T>& t, std::size_t ownGroup) {
    t.field("_colores", &ColourSwitch::_colores)
        .method("Desactivar", &ColourSwitch::Desactivar)
        .contract([ownGroup](const T& s, eng::ContractReport& r) { checkLayout(s, r, ownGroup); });
  }
  static void checkLayout(const ColourSwitch& s, eng::ContractReport& r, std::size_t ownGroup);

  void onStart() override;
  // The shared start of an accepted touch (neither `activado` nor `activando`): the switch sound,
  // unless already playing, and `activando`.
  void startTouch();
  // The change, with this switch's own groups and the other colour's.
  eng::Routine swapColours(std::size_t interruptoresPropios, std::size_t portalesOtros,
                           std::size_t interruptoresOtros, std::size_t portalesPropios);

  bool activado = false;
  bool activando = false;
  eng::Handle<eng::AudioSource> _sonido;
};
