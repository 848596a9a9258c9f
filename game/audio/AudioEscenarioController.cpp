/*
 * Plays one song at a time on the AudioSource of its own object and short effects on the one of
 * child 0. The first instance created claims `_instantiate` and survives scene loads, while later
 * ones have themselves destroyed. Songs are asked for by number, which cancionDe turns into a clip
 * and a starting volume. Volume changes over time run as routines on real time, so they do not
 * depend on the game's time scale.
 */
#include "game/audio/AudioEscenarioController.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/audio/clip_library.hpp"
#include "engine/core/files.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"

eng::ObjectRef AudioEscenarioController::_instantiate;

void AudioEscenarioController::describe(eng::TypeBuilder<AudioEscenarioController>& t) {
  using A = AudioEscenarioController;
  t.field("cancionMenu", &A::cancionMenu)
      .field("cancionMundo1", &A::cancionMundo1)
      .field("cancionTriste", &A::cancionTriste)
      .field("sonidoEstrella2", &A::sonidoEstrella2)
      .field("sonidoPlayerMuerto", &A::sonidoPlayerMuerto)
      .field("sonidoPlayerDash", &A::sonidoPlayerDash)
      .method("IniciarCancion", &A::IniciarCancion)
      .method("CompruebaQuitarCancion", &A::CompruebaQuitarCancion)
      .method("QuitarCancion", &A::QuitarCancion)
      .method("IniciarMusica", &A::IniciarMusica)
      .method("AsignarVolumen", &A::AsignarVolumen)
      .method("QuitarVolumen", &A::QuitarVolumen)
      .method("SubirVolumenRapidamente", &A::SubirVolumenRapidamente)
      .method("SubirVolumenLentamente", &A::SubirVolumenLentamente)
      .method("SubirVolumenMuyLentamente", &A::SubirVolumenMuyLentamente)
      .method("BajarVolumenLentamente", &A::BajarVolumenLentamente)
      .method("PausarMusica", &A::PausarMusica)
      .method("RenaudarMusica", &A::RenaudarMusica)
      .method("IniciarSonidoEstrella2", &A::IniciarSonidoEstrella2)
      .method("IniciarSonidoPlayerMuerto", &A::IniciarSonidoPlayerMuerto)
      .method("IniciarSonidoPlayerDash", &A::IniciarSonidoPlayerDash)
      .contract([](const A& a, eng::ContractReport& report) {
        if (!a.object().getBehaviour<eng::AudioSource>())
          report.fail(a.object(), "AudioEscenarioController needs the music AudioSource on its own object");
        // Each clip may be a .json or a .wav file. The name is tested before the disk is asked, so
        // an empty or invalid one is reported without a lookup.
        for (const std::string* clip : {&a.cancionMenu, &a.cancionMundo1, &a.cancionTriste,
                                        &a.sonidoEstrella2, &a.sonidoPlayerMuerto, &a.sonidoPlayerDash}) {
          const std::string base = a.world().contentDir() + "/sounds/" + *clip;
          if (clip->empty() || !eng::ClipLibrary::validName(*clip) ||
              (!eng::files::exists(base + ".json") && !eng::files::exists(base + ".wav")))
            report.fail(a.object(), "AudioEscenarioController: no clip \"" + *clip + "\" in " +
                                        a.world().contentDir() + "/sounds");
        }
        const eng::Object* fx = a.object().child(0);
        if (!fx || !fx->getBehaviour<eng::AudioSource>())
          report.fail(a.object(), "AudioEscenarioController needs the effects AudioSource on child 0");
      });
}
ENGINE_REGISTER_TYPE(AudioEscenarioController);

void AudioEscenarioController::onCreate() {
  if (!_instantiate) {
    _instantiate = &object();
    object().keepAcrossLoads();
  } else {
    // A later copy, such as one from a scene loaded again, removes itself so that the kept
    // instance goes on with its song.
    world().destroy(object());
  }
  audioCancion = object().getBehaviour<eng::AudioSource>();
  if (eng::Object* fx = object().child(0)) audioSonido = fx->getBehaviour<eng::AudioSource>();
}

void AudioEscenarioController::onStart() {
  // 1 silences the master volume and 0 opens it fully; any other stored value leaves it as it is.
  const int musica = world().preferences().getInt("musicaActivada");
  if (musica == 1)
    world().system<eng::AudioSystem>().setMasterVolume(0);
  else if (musica == 0)
    world().system<eng::AudioSystem>().setMasterVolume(1);
}

// Gives false for an unknown number and leaves both outputs untouched. `clip` points at a field of
// this object, so it is valid only while the object lives. The menu song starts at 0 because
// IniciarCancion fades it in.
bool AudioEscenarioController::cancionDe(int tipoCancion, const std::string*& clip, float& volumen) const {
  switch (tipoCancion) {
    case 0:
      clip = &cancionMenu, volumen = 0;
      return true;
    case 1:
      clip = &cancionMundo1, volumen = 0.2f;
      return true;
    case 50:
      clip = &cancionTriste, volumen = 0.18f;
      return true;
    default:
      return false;
  }
}

void AudioEscenarioController::IniciarCancion(int tipoCancion) {
  const std::string* clip = nullptr;
  float volumen = 0;
  eng::AudioSource* m = musica();
  // Asking for the song that is already set does nothing, so it does not restart when a scene asks
  // for it again.
  if (!m || !cancionDe(tipoCancion, clip, volumen) || m->clip() == *clip) return;
  if (m->isPlaying()) m->stop();
  m->setClip(*clip);
  // Set before the fade below starts: the fade climbs from the current volume, and one left above
  // the target by the last song would end it at once.
  m->setVolume(volumen);
  if (tipoCancion == 0) SubirVolumenRapidamente(kVolumenMenu);
  m->play();
}

void AudioEscenarioController::CompruebaQuitarCancion(int tipoCancion) {
  const std::string* clip = nullptr;
  float volumen = 0;
  eng::AudioSource* m = musica();
  if (!m || !cancionDe(tipoCancion, clip, volumen)) return;
  // Stops the music only when it is a different song: number 1 ends the menu song but lets
  // `cancionMundo1` play on.
  if (m->isPlaying() && m->clip() != *clip) QuitarCancion();
}

void AudioEscenarioController::QuitarCancion() {
  eng::AudioSource* m = musica();
  if (!m) return;
  if (m->isPlaying()) m->stop();
  // Without clearing the clip, IniciarCancion would take the stopped song for the current one and
  // refuse to start it again.
  m->setClip("");
}

void AudioEscenarioController::IniciarMusica() {
  if (eng::AudioSource* m = musica()) m->play();
}

void AudioEscenarioController::AsignarVolumen(float cantidadVolumen) {
  if (eng::AudioSource* m = musica()) m->setVolume(cantidadVolumen);
}

void AudioEscenarioController::QuitarVolumen() { AsignarVolumen(0); }

void AudioEscenarioController::SubirVolumenRapidamente(float v) {
  startRoutine(IniciarSubirVolumenRapidamente(v));
}
void AudioEscenarioController::SubirVolumenLentamente(float v) {
  startRoutine(IniciarSubirVolumenLentamente(v));
}
void AudioEscenarioController::SubirVolumenMuyLentamente(float v) {
  startRoutine(IniciarSubirVolumenMuyLentamente(v));
}
void AudioEscenarioController::BajarVolumenLentamente(float v) {
  startRoutine(IniciarBajarVolumenLentamente(v));
}

// Steps up until the volume passes `objetivo`, so it ends slightly above it, and a volume already
// above it is left alone. The source is asked for again after each wait because it may have gone
// meanwhile; the fade then simply ends.
eng::Routine AudioEscenarioController::subir(float objetivo, float paso, double espera) {
  for (eng::AudioSource* m = musica(); m && m->volume() <= objetivo; m = musica()) {
    m->setVolume(m->volume() + paso);
    co_await eng::WaitRealSeconds{espera};
  }
}

// The three speeds differ only in step and wait. Climbing from 0 to 0.2 takes about 20 steps of
// 0.1 s, or 2 seconds, at the slow pace, and about 200 steps of 0.2 s, or 40 seconds, at the very
// slow one.
eng::Routine AudioEscenarioController::IniciarSubirVolumenRapidamente(float v) {
  return subir(v, 0.01f, 0.005);
}
eng::Routine AudioEscenarioController::IniciarSubirVolumenLentamente(float v) { return subir(v, 0.01f, 0.1); }
eng::Routine AudioEscenarioController::IniciarSubirVolumenMuyLentamente(float v) {
  return subir(v, 0.001f, 0.2);
}

eng::Routine AudioEscenarioController::IniciarBajarVolumenLentamente(float objetivo) {
  for (eng::AudioSource* m = musica(); m && m->volume() > objetivo; m = musica()) {
    m->setVolume(m->volume() - 0.01f);
    co_await eng::WaitRealSeconds{0.1};
  }
  // A fade down always ends by stopping the song and clearing its clip, whatever the target, even
  // when the volume was already at or below it. It cannot be used just to make the music quieter.
  QuitarCancion();
}

// Pausing acts on the whole audio system rather than on the music source, so the clip and its
// volume need no restoring afterwards.
void AudioEscenarioController::PausarMusica() { world().system<eng::AudioSystem>().setMasterPaused(true); }
void AudioEscenarioController::RenaudarMusica() { world().system<eng::AudioSystem>().setMasterPaused(false); }

void AudioEscenarioController::efecto(const std::string& clip, float volumen) {
  eng::AudioSource* fx = efectos();
  if (!fx) return;
  // The effects share one source but not one level, so the volume is set on each call; otherwise a
  // star sound after a dash would play at `kVolumenDash`.
  fx->setVolume(volumen);
  fx->playOneShot(clip);
}

void AudioEscenarioController::IniciarSonidoEstrella2() { efecto(sonidoEstrella2, kVolumenEfectos); }
void AudioEscenarioController::IniciarSonidoPlayerMuerto() { efecto(sonidoPlayerMuerto, kVolumenEfectos); }
void AudioEscenarioController::IniciarSonidoPlayerDash() { efecto(sonidoPlayerDash, kVolumenDash); }
