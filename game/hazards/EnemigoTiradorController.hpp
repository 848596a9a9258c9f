#pragma once
// The roaming shooter: it sleeps (`parado`) until the player enters its wake-up area, then chases
// the player's first child like the chasing enemy and shoots at the player object, optionally
// leading the shot by one second of the player's velocity. It neither moves nor starts firing while
// asleep or while the player is dead, done or held; its first firing check comes after
// `cadenciaDisparo` game seconds. Shooting: see Shooter.
//
// Layout: as Shooter, plus, among its children, the face (CaraEnemigoTiradorController) and the
// wake-up area (AreaPeseguirTiradorController and a trigger collider); optionally a Body.

#include "game/hazards/Shooter.hpp"

class EnemigoTiradorController : public Shooter {
 public:
  static void describe(eng::TypeBuilder<EnemigoTiradorController>& t);

  // Level content.
  bool parado = false;
  float speed = 0;
  float stopDistance = 0;
  bool disparoPredecirPosPlayer = false;

  void AsignarParado(bool valor) { parado = valor; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;
  bool mayFire(const PlayerController& jugador) const override;
  eng::Vec2 aimFrom(const eng::Object& boca, const PlayerController& jugador) const override;

 private:
  eng::ObjectRef target;
};
