#pragma once
// The level flow of a scene: the opening transition, the hold that keeps a level frozen for a
// moment before the player is released and the stopwatch starts, the HUD level label, the music,
// and every scene change of the game, each of which runs a closing transition and then loads the
// target scene by name.
//
// Transitions are authored objects animated by their own Animators; this class only activates
// their children and watches them:
// - basic (tipoTransicionFinal 0): the opening activates child 0 of `transitionBasicaInicio`; the
//   closing activates child 0 of `transitionBasicaFinal` and loads once the colour alpha of the
//   Image on that child is exactly 1;
// - full (1): the opening activates children 0, 1 and 2 of `transitionInicio`; the closing
//   activates child 0 of `transitionFinal`, then child 1 once child 0's horizontal scale is at most
//   1.5, and loads 0.5 real seconds after that scale is exactly 1.
// A scene reloaded after a death always opens with the basic opening and a 0.5 s hold.
// Every wait here is in real time: the flow goes on while game time is stopped. Every scene opens
// with the time scale at 1 and the sound unpaused.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <string>

class GameControl : public eng::Behaviour {
 public:
  float index = 0;      // the level number after "Level " in the HUD; 0 marks a menu
  int worldNumber = 1;  // "world" in content: the number of the world the scene belongs to, from 1
  int numeroPartes = 1;
  int parte = 1;
  std::string primerLevel;
  std::string levelName;
  std::string SiguienteLevelName;
  int tipoTransicionFinal = 0;
  eng::ObjectRef transitionBasicaInicio;
  eng::ObjectRef transitionBasicaFinal;
  eng::ObjectRef transitionInicio;
  eng::ObjectRef transitionFinal;
  bool CompruebaTutorial = false;

  static constexpr float kHoldBasic = 0.5f;
  static constexpr float kHoldFull = 2.1f;
  static constexpr float kFullClosingRest = 0.5f;
  static constexpr const char* kMenu = "MenuPrincipal";

  void CargarNivel(std::string level);
  void CargarGameOver();
  void VolverMenu();
  void ReiniciarNivel();
  void ReiniciarNivelConTiempo(float valor);
  void ReiniciarMundo();
  void SiguienteNivel();
  void RenaudarNivel(float valor);
  void AsignarIntroEscena(bool valor) { introEscena = valor; }
  void AsignarTipoTransicionFinal(int valor) { tipoTransicionFinal = valor; }

  // The closing: start it with startRoutine(FadingNextLevel()) after setting `levelName` or
  // `tipoTransicionFinal`. The kind is read when it starts, the scene name when it loads.
  eng::Routine FadingNextLevel();
  // The hold of the opening: after `valor` real seconds, release the player and start the stopwatch
  // (unless CompruebaTutorial).
  eng::Routine IniciarNivel(float valor);
  eng::Routine ReiniciarTrasTiempo(float valor);

  // "Level " followed by the plain decimal form of `index` (3 -> "Level 3", 2.5 -> "Level 2.5").
  static std::string levelLabel(float index);

  static void describe(eng::TypeBuilder<GameControl>& t);

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  void startClosing();
  bool introEscena = false;
};
