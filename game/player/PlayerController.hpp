#pragma once
// The player character of a level: a small floating body moved only by forces. Steering requests
// (written by TouchController in frames) push it for one physics step each, up to a speed limit; a
// dash request stops it, kicks it hard for one step and leaves three fading ghosts. It also runs the
// character's death, the star count and the completion of a level part.
//
// Object layout: the player object holds this class, a Body and the body Sprite; child 0 is the
// face (Sprite, CaraController, Animator), child 1 the body check (CircleCollider, CheckBody),
// children 2, 3 and 4 the death and the two star particle effects. Objects with colliders are
// tagged "Player".

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/fwd.hpp"
#include "engine/render/fwd.hpp"

class CaraController;

class PlayerController : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PlayerController>& t);

  // Requests, applied in the next physics step.
  void AsignarTocando(float valor);
  void QuitarTocando() { tocando = false; }
  void CrearDash(float valor);
  void CrearFrenada();

  bool DevuelveTocando() const { return tocando; }
  float DevuelveAngle() const { return angle; }
  bool DevuelveDash() const { return dash; }
  bool DevuelvePausado() const { return pausado; }
  bool DevuelveInvencible() const { return invencible; }
  bool DevuelveMuerto() const { return muerto; }
  bool DevuelveNivelCompletado() const { return nivelCompletado; }
  float DevuelveMaxSpeed() const { return maxSpeed; }

  void AsignarPausa(bool valor) { pausado = valor; }
  void AsignaInvencible(bool valor) { invencible = valor; }
  void CongelarPlayer();
  void DescongelarPlayer();

  // Death, stars and completion. A death while already dead, or once the part is completed, is
  // ignored; so is a second completion (or one after death). A death is heard, and felt as a short
  // vibration where the device has one, both only while the sound is on.
  void AsignaMuerto(bool valor);
  void EstrellaCogida();
  eng::Routine CompruebaNivelCompletado();
  void AsignarNivelCompletado(bool valor);
  void ParticulasEstrellaCogida();
  void ParticulasEstrellaCogida2();

  // Tuning that the code fixes (the content has no say in it).
  static constexpr float kMaxSpeedInicial = 5.0f;
  static constexpr float kDivisorMaxSpeed = 1.25f;
  static constexpr float kDuracionDash = 0.06f;
  static constexpr int kImagenesDash = 3;
  static constexpr float kAlphaImagenDash = 0.3f;
  static constexpr float kPasoDesvanecer = 0.015f;
  static constexpr float kEsperaDesvanecer = 0.01f;
  static constexpr int kVibracionMuerteMs = 60;

 protected:
  void onCreate() override;
  void onStart() override;
  void onPhysicsStep() override;

 private:
  // Adds a force for this one physics step, as the change of velocity it makes over the step, so
  // that a speed limit applied right after it holds.
  void empujar(eng::Vec2 fuerza);
  void limitarVelocidad();
  eng::Routine ComprobarDash();
  void AnimacionDash();
  eng::Routine imagenDashInvisible(eng::ObjectRef imgDash, eng::ObjectRef caraDash);
  eng::Routine IniciarMorir();
  eng::Routine CargarSiguienteNivel();
  eng::Routine IniciarNivelCompletado();
  CaraController* cara() const;
  void activarHijo(eng::Object* padre, std::size_t i);

  eng::Handle<eng::Body> rb2d;
  eng::Handle<eng::Sprite> spr;
  eng::Handle<eng::Sprite> caraSpr;
  eng::Handle<eng::ParticleEffect> partiMuerte;
  eng::Handle<eng::ParticleEffect> partiEstrella1;
  eng::Handle<eng::ParticleEffect> partiEstrella2;
  bool tocando = false;
  bool muerto = false;
  bool nivelCompletado = false;
  bool pausado = false;
  bool dash = false;
  bool dashing = false;
  bool invencible = false;
  float maxSpeed = kMaxSpeedInicial;
  float angle = 0;
  float force = 50;
  float forceDash = 30;
};
