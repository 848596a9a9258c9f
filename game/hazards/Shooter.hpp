#pragma once
// What the two shooters (EnemigoTiradorController, EnemigoTiradorParedController) share: the
// firing check, bursts and rests, and the making of one shot.
//
// Layout: the shooter object holds its class, an Animator whose controller has the trigger
// "Disparar", and an AudioSource with the shooting sound; child 0 is the muzzle, where shots start
// (0.1 below it) and from which they are aimed. `_bola` is the shot template (BolaDisparoController,
// a Body and a trigger collider).
//
// Clocks: the firing check `CompruebaDisparar` is a repeating call on game time (it stands still
// while the time scale is 0); the waits between the shots of a burst and the rest after it are real
// time, so a burst once started runs to its end through a pause. The check fires only while the
// player is inside the band -alturaArea < shooter y - player y < alturaArea (strict), and starts
// nothing while a burst or its rest is under way. Burst sizes and rests are whole numbers drawn from
// [min, max) with the scene's random numbers (min when max <= min).

#include "engine/anim/fwd.hpp"
#include "engine/audio/fwd.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/core/registry.hpp"
#include "engine/math/math.hpp"
#include "game/hazards/Aabb.hpp"

class PlayerController;

class Shooter : public eng::Behaviour {
 public:
  static constexpr const char* kFireTrigger = "Disparar";
  static constexpr float kBelowMuzzle = 0.1f;

  // Level content.
  eng::Template _bola;
  float fuerzaDisparo = 200;
  float cadenciaDisparo = 1;
  float alturaArea = 10;
  bool disparoContinuo = false;
  int tiempoDescansoMin = 0;
  int tiempoDescansoMax = 0;
  int DisparosMin = 0;
  int DisparosMax = 0;

  void CompruebaDisparar();
  eng::Routine Disparar();
  eng::Routine TiempoDescanso();
  bool DevuelveDisparando() const { return disparando; }

 protected:
  template <class T>
  static void describeCommon(eng::TypeBuilder<T>& t) {
    t.field("_bola", &Shooter::_bola)
        .field("fuerzaDisparo", &Shooter::fuerzaDisparo)
        .field("cadenciaDisparo", &Shooter::cadenciaDisparo)
        .field("alturaArea", &Shooter::alturaArea)
        .field("disparoContinuo", &Shooter::disparoContinuo)
        .field("tiempoDescansoMin", &Shooter::tiempoDescansoMin)
        .field("tiempoDescansoMax", &Shooter::tiempoDescansoMax)
        .field("DisparosMin", &Shooter::DisparosMin)
        .field("DisparosMax", &Shooter::DisparosMax)
        .method("CompruebaDisparar", &Shooter::CompruebaDisparar);
  }
  // The layout contract both shooters share, and the rule on the level that holds them.
  static void checkLayout(const Shooter& t, eng::ContractReport& r);

  // Takes the player, the audio source and the animator, and starts the firing check: first after
  // `primera` game seconds, then every `cadenciaDisparo` (at least a physics step, so that a cadence
  // of 0 or less still checks once a step).
  void startFiring(float primera);
  // Takes the player by find-by-type while it is missing (each physics step, and in each check).
  void findPlayer();

  // Whether the check may go on with this player (step 2 of the check, the player being there).
  virtual bool mayFire(const PlayerController& jugador) const = 0;
  // The aim, before it is taken into the muzzle's frame.
  virtual eng::Vec2 aimFrom(const eng::Object& boca, const PlayerController& jugador) const = 0;

  bool disparando = false;
  eng::Handle<eng::Animator> _anim;
  eng::Handle<PlayerController> _player;
  eng::Handle<eng::AudioSource> _sonido;

 private:
  void makeShot();

  Aabb bounds;
};
