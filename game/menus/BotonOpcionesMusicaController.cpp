/*
 * Switches all sound on or off and mirrors the state in the button's images, the master volume and
 * the stored preference. onStart caches both images and their authored colours before showing the
 * stored state. A tap flips the field in mostrar, and the volume and the preference then follow
 * from the flipped value.
 */
#include "game/menus/BotonOpcionesMusicaController.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "game/menus/ScreenTexts.hpp"

void BotonOpcionesMusicaController::describe(eng::TypeBuilder<BotonOpcionesMusicaController>& t) {
  describeButton(
      t, "TocandoBotonMusica", &BotonOpcionesMusicaController::TocandoBotonMusica, "BotonMusicaTocado",
      &BotonOpcionesMusicaController::BotonMusicaTocado, Lock::Outside,
      [](const BotonOpcionesMusicaController& b, eng::ContractReport& report) {
        const eng::Object* fondo = childAt(b.object(), {0});
        const eng::Object* nota = childAt(b.object(), {0, 0});
        if (!fondo || !fondo->getBehaviour<eng::Image>() || !nota || !nota->getBehaviour<eng::Image>())
          report.fail(b.object(),
                      "BotonMusica needs an Image on child 0 and the note's Image on child 0 / child 0");
      });
}
ENGINE_REGISTER_TYPE(BotonOpcionesMusicaController);

void BotonOpcionesMusicaController::onStart() {
  BotonController::onStart();
  if (eng::Object* o = childAt(object(), {0})) imagenBoton = o->getBehaviour<eng::Image>();
  if (eng::Object* o = childAt(object(), {0, 0})) imagenNota = o->getBehaviour<eng::Image>();
  // Both colours are saved before the first mostrar, which overwrites the images with tints made
  // from these copies.
  if (const eng::Image* i = imagenBoton.get()) _colorBoton = i->color;
  if (const eng::Image* i = imagenNota.get()) _colorNota = i->color;
  const int stored = world().preferences().getInt("musicaActivada");
  // Any other stored value skips mostrar, so the field keeps its default of true and both images
  // keep their authored colours.
  if (stored == 1 || stored == 0) mostrar(stored == 0);
}

void BotonOpcionesMusicaController::mostrar(bool activada) {
  musicaActivada = activada;
  if (eng::Image* i = imagenBoton.get()) i->color = _colorBoton.withAlpha(activada ? 1.0f : kAlfaApagado);
  // The note's alpha is set to 1 in both states, which also overrides a lower authored alpha.
  if (eng::Image* i = imagenNota.get()) i->color = _colorNota.withAlpha(1.0f);
}

eng::Routine BotonOpcionesMusicaController::CambiarMusica() {
  mostrar(!musicaActivada);
  // Only a tap sets the volume in this class; onStart restores no more than the field and the look
  // of the button.
  world().system<eng::AudioSystem>().setMasterVolume(musicaActivada ? 1.0f : 0.0f);
  // The stored number is the inverse of the field: a tap while sound is on makes the field false,
  // sets the volume to 0 and writes 1.
  world().preferences().setInt("musicaActivada", musicaActivada ? 0 : 1);
  co_await eng::WaitFrame{};
}
