#pragma once
// An obstacle of two plates that extend and retract together, over and over: plate 1 (child 0)
// grows its vertical scale from 0.1 to the height it was authored with, plate 2 (child 1) copies
// it. Fully extended ("closed") it rests `descansoCerrado` real seconds and plays its closing
// sound; fully retracted ("open") it rests `descansoAbierto`. It stands still while the player is
// frozen or done, and stops at the next end once the player is dead.

#include "engine/audio/fwd.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "game/flow/LiveLookup.hpp"

class PlayerController;

class PlataformaDobleMovible : public eng::Behaviour {
 public:
  static void describe(eng::TypeBuilder<PlataformaDobleMovible>& t);

  static constexpr float kEscalaRecogida = 0.1f;

  // Per-object tuning (level content).
  float cantidadTiempoEsperado = 0;  // start delay, real seconds
  float cantidadSumaY = 1;           // extension speed, vertical scale per game second
  float cantidadRestaY = 1;          // retraction speed, vertical scale per game second
  float descansoCerrado = 1;         // rest when extended, real seconds
  float descansoAbierto = 1;         // rest when retracted, real seconds

  eng::Routine EsperarTiempo();
  eng::Routine AsignarSumando(bool valor);
  // Sets the flag whatever `valor` is (the contact zone only ever reports a contact).
  void AsignarContactoPlayer(bool valor);
  bool DevuelveContactoPlayer() const { return contactoPlayer; }

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  void escalaY(float y);
  float alturaPlat1() const;

  float maxY = 1;
  bool tiempoEsperado = false;
  bool contactoPlayer = false;
  bool sumando = true;
  bool moviendo = true;
  eng::ObjectRef plat1;
  eng::ObjectRef plat2;
  eng::Handle<eng::AudioSource> _sonido;
  LiveLookup<PlayerController> jugador;
};
