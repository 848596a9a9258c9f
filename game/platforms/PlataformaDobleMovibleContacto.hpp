#pragma once
// The contact zone of a double moving platform, a trigger two levels below the platform object: an
// invincible player entering it makes plates that are still extending turn back at once.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"

#include <string_view>

class PlataformaDobleMovibleContacto : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PlataformaDobleMovibleContacto>& t);
  // Its trigger area reacts to the player only: no other body makes a pair with it.
  static constexpr std::string_view kHeardTags[] = {"Player"};
  // How far above the zone the platform is: the zone is a child of a plate, the plate a child of the
  // platform.
  static constexpr int kNiveles = 2;

 protected:
  void onTriggerEnter(eng::Collider& other) override;
};
