#pragma once
// An enemy's shot: a ball with a Body and a trigger collider, pushed once by the shooter that
// creates it. Entering the player kills it (whatever its invincibility) and ends the shot; entering
// anything tagged "Untagged" ends the shot; every other tag lets it through. With
// `destruirPlayerMuerto` it also ends once the player is dead or done.
//
// A shot also ends once it is far outside the level (kMargin beyond the box of the colliders tagged
// "Limites"; without them, kReachWithoutBounds from where it started), so that a miss never flies for ever.
// Ending a shot deactivates it at once (it reports and hits nothing more) and destroys it at the
// end of the frame. The player's death is called only while the player is alive, so two hits in
// one step count one death.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/math/math.hpp"
#include "game/hazards/Aabb.hpp"

#include <string_view>

class PlayerController;

class BolaDisparoController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<BolaDisparoController>& t);
  // The tags that end a shot; it flies through everything else without a pair.
  static constexpr std::string_view kHeardTags[] = {"Player", "Untagged"};
  static constexpr float kMargin = 10;
  static constexpr float kReachWithoutBounds = 100;

  // The box of every collider tagged "Limites" of the world (not valid when there is none).
  static Aabb levelBounds(const eng::World& world);

  // The layout contract of a shot template: a Body, a trigger collider, this class, and a tag
  // other than "Untagged" (shots would end each other).
  static void checkShotTemplate(const eng::Object& bola, eng::ContractReport& r);

  bool destruirPlayerMuerto = true;  // level content

  // The level's box, found once by the shooter that creates the shot.
  void setBounds(const Aabb& bounds);
  bool removed() const { return removed_; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  void onTriggerEnter(eng::Collider& other) override;

 private:
  void remove();

  eng::Handle<PlayerController> _player;
  Aabb bounds;
  bool boundsGiven = false;
  bool removed_ = false;
};
