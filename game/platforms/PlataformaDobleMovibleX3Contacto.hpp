#pragma once
// The contact zone of a row of 3 plate pairs, a trigger three levels below the
// PlataformaDobleMovibleX3 object (as a rule a child of a plate): an invincible player entering it
// makes every pair that is still extending turn back.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

#include <string_view>

class PlataformaDobleMovibleX3Contacto : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PlataformaDobleMovibleX3Contacto>& t);
  // Its trigger area reacts to the player only: no other body makes a pair with it.
  static constexpr std::string_view kHeardTags[] = {"Player"};
  // How far above the zone the platform is: zone, plate, pair holder, row.
  static constexpr int kNiveles = 3;

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
