#pragma once
// The wall shooter: fixed in the level, it shoots straight out along the line from its centre
// through its muzzle, and kills the player who enters its box trigger (once: the trigger is then
// disabled). It starts nothing while `pausado` or while the player is dead or done, but it does
// fire while the player is held before the level starts; its first firing check comes after 0.5
// game seconds. Shooting: see Shooter.
//
// Layout: as Shooter, plus a BoxCollider trigger on its own object.

#include "game/hazards/Shooter.hpp"

#include <string_view>

class EnemigoTiradorParedController : public Shooter {
 public:
  static void describe(eng::TypeBuilder<EnemigoTiradorParedController>& t);
  // Its trigger area reacts to the player only: no other body makes a pair with it.
  static constexpr std::string_view kHeardTags[] = {"Player"};
  static constexpr float kFirstCheckDelay = 0.5f;  // game seconds

  bool pausado = false;  // level content

  void AsignarPausado(bool valor) { pausado = valor; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  void onTriggerEnter(eng::Collider& other) override;
  bool mayFire(const PlayerController& jugador) const override;
  eng::Vec2 aimFrom(const eng::Object& boca, const PlayerController& jugador) const override;
};
