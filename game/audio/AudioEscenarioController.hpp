#pragma once
// The music player and shared effects player of the whole run. One instance survives scene loads
// (later copies remove themselves at creation), so a song plays on from scene to scene.
//
// Object layout: the music channel is an AudioSource on the player's own object; the effects
// channel is an AudioSource on its first child. Songs by type: 0 the menu song (starts silent and
// rises quickly to 0.4), 1 the world 1 song (0.2), 50 the sad song (0.18); other types are ignored.
// Volume ramps are routines on real time, so they run on while the game is paused; they are never
// cancelled, and two ramps at once both act on the volume.
// The preference "musicaActivada" (0 sound on, 1 sound off) sets the master volume at start.

#include "engine/audio/audio_source.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"

#include <string>

class AudioEscenarioController : public eng::Behaviour {
 public:
  static eng::ObjectRef _instantiate;

  // Clip names of content/sounds/.
  std::string cancionMenu;
  std::string cancionMundo1;
  std::string cancionTriste;
  std::string sonidoEstrella2;
  std::string sonidoPlayerMuerto;
  std::string sonidoPlayerDash;

  static constexpr float kVolumenMenu = 0.4f;
  static constexpr float kVolumenEfectos = 0.15f;
  static constexpr float kVolumenDash = 0.6f;

  // Starts the song of the type unless it is already the loaded clip (playing, paused or ended).
  void IniciarCancion(int tipoCancion);
  // Stops and unloads a playing song that is not the one of this type.
  void CompruebaQuitarCancion(int tipoCancion);
  void QuitarCancion();
  void IniciarMusica();
  void AsignarVolumen(float cantidadVolumen);
  void QuitarVolumen();
  void SubirVolumenRapidamente(float cantidadVolumen);
  void SubirVolumenLentamente(float cantidadVolumen);
  void SubirVolumenMuyLentamente(float cantidadVolumen);
  void BajarVolumenLentamente(float cantidadVolumen);
  // Pause and resume every sound of the program.
  void PausarMusica();
  void RenaudarMusica();
  void IniciarSonidoEstrella2();
  void IniciarSonidoPlayerMuerto();
  void IniciarSonidoPlayerDash();

  // Each step moves the volume, then waits; a rise repeats while volume <= target, a fall while
  // volume > target and then unloads the song.
  eng::Routine IniciarSubirVolumenRapidamente(float cantidadVolumen);
  eng::Routine IniciarSubirVolumenLentamente(float cantidadVolumen);
  eng::Routine IniciarSubirVolumenMuyLentamente(float cantidadVolumen);
  eng::Routine IniciarBajarVolumenLentamente(float cantidadVolumen);

  eng::AudioSource* musica() const { return audioCancion.get(); }
  eng::AudioSource* efectos() const { return audioSonido.get(); }

  static void describe(eng::TypeBuilder<AudioEscenarioController>& t);

 protected:
  void onCreate() override;
  void onStart() override;

 private:
  // The clip and starting volume of a song type; false for an unknown type.
  bool cancionDe(int tipoCancion, const std::string*& clip, float& volumen) const;
  eng::Routine subir(float objetivo, float paso, double espera);
  void efecto(const std::string& clip, float volumen);

  eng::Handle<eng::AudioSource> audioCancion;
  eng::Handle<eng::AudioSource> audioSonido;
};
