/*
 * Takes a scene from its opening to the load of the next one. onCreate shows the opening cover and
 * starts a timed routine, onStart holds the player, fills in the level label and asks for the
 * song, and IniciarNivel releases the player and starts the stopwatch when the wait is over. The
 * ways out meet in startClosing: they set or keep levelName, and FadingNextLevel plays the closing
 * picked by tipoTransicionFinal, waits for it to cover the screen and loads that scene.
 */
#include "game/flow/GameControl.hpp"

#include "engine/core/log.hpp"
#include "engine/core/number_chars.hpp"
#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/audio/AudioEscenarioController.hpp"
#include "game/flow/CheckPause.hpp"
#include "game/flow/DataManager.hpp"
#include "game/hud/TiempoLevelController.hpp"

void GameControl::describe(eng::TypeBuilder<GameControl>& t) {
  t.field("index", &GameControl::index)
      .field("world", &GameControl::worldNumber)
      .field("numeroPartes", &GameControl::numeroPartes)
      .field("parte", &GameControl::parte)
      .field("primerLevel", &GameControl::primerLevel)
      .field("levelName", &GameControl::levelName)
      .field("SiguienteLevelName", &GameControl::SiguienteLevelName)
      .choice("tipoTransicionFinal", &GameControl::tipoTransicionFinal, {"basic", "full"})
      .field("transitionBasicaInicio", &GameControl::transitionBasicaInicio)
      .field("transitionBasicaFinal", &GameControl::transitionBasicaFinal)
      .field("transitionInicio", &GameControl::transitionInicio)
      .field("transitionFinal", &GameControl::transitionFinal)
      .field("CompruebaTutorial", &GameControl::CompruebaTutorial)
      .method("CargarNivel", &GameControl::CargarNivel)
      .method("CargarGameOver", &GameControl::CargarGameOver)
      .method("VolverMenu", &GameControl::VolverMenu)
      .method("ReiniciarNivel", &GameControl::ReiniciarNivel)
      .method("ReiniciarNivelConTiempo", &GameControl::ReiniciarNivelConTiempo)
      .method("ReiniciarMundo", &GameControl::ReiniciarMundo)
      .method("SiguienteNivel", &GameControl::SiguienteNivel)
      .method("RenaudarNivel", &GameControl::RenaudarNivel)
      .method("AsignarIntroEscena", &GameControl::AsignarIntroEscena)
      .method("AsignarTipoTransicionFinal", &GameControl::AsignarTipoTransicionFinal)
      .contract([](const GameControl& gc, eng::ContractReport& report) {
        // Reports a reference that names nothing or has too few children. The counts passed below
        // match the child indexes that onCreate and FadingNextLevel use, such as children 0 to 2
        // of transitionInicio.
        auto need = [&](const eng::ObjectRef& ref, const char* field, std::size_t children) {
          if (!ref) {
            report.fail(gc.object(), std::string("GameControl.") + field + " names no object");
          } else if (ref->childCount() < children) {
            report.fail(*ref, std::string("GameControl.") + field + " needs " + std::to_string(children) +
                                  " children, has " + std::to_string(ref->childCount()));
          }
        };
        need(gc.transitionBasicaInicio, "transitionBasicaInicio", 1);
        need(gc.transitionBasicaFinal, "transitionBasicaFinal", 1);
        need(gc.transitionInicio, "transitionInicio", 3);
        need(gc.transitionFinal, "transitionFinal", 2);
        // need() reports but does not stop the check, so the reference and the child are tested
        // again here. FadingNextLevel waits on this Image's alpha, and without an Image that wait
        // would not end.
        if (gc.transitionBasicaFinal && gc.transitionBasicaFinal->child(0) &&
            !gc.transitionBasicaFinal->child(0)->getBehaviour<eng::Image>())
          report.fail(*gc.transitionBasicaFinal->child(0), "the basic closing's child 0 needs an Image");
        if (gc.tipoTransicionFinal != 0 && gc.tipoTransicionFinal != 1)
          report.fail(gc.object(), "GameControl.tipoTransicionFinal must be 0 (basic) or 1 (full)");
      });
}
ENGINE_REGISTER_TYPE(GameControl);

std::string GameControl::levelLabel(float index) {
  char buf[64];
  const auto r = eng::toCharsFixed(buf, buf + sizeof buf, index);
  // If the conversion fails the number is left empty and the label is just "Level ".
  return "Level " + std::string(buf, r.ec == std::errc() ? r.ptr : buf);
}

namespace {
// Does nothing when the parent or the child is absent, so a scene without that cover still runs.
void activateChild(const eng::ObjectRef& parent, std::size_t i) {
  if (!parent) return;
  if (eng::Object* c = parent->child(i)) c->setActive(true);
}
}  // namespace

void GameControl::onCreate() {
  eng::World& w = world();
  // Every scene opens with game time running and the sound on, whatever the scene before left.
  w.time().setTimeScale(1);
  if (auto* audio = w.findByType<AudioEscenarioController>()) audio->RenaudarMusica();
  DataManager* data = w.findByType<DataManager>();
  const bool died = data && data->DevuelveMuerto();
  // After a death the basic opening is used whatever the scene's own type, so this branch is for
  // arrivals without one.
  if (!died && tipoTransicionFinal == 1) {
    for (std::size_t i = 0; i < 3; ++i) activateChild(transitionInicio, i);
    // Index 0 and intro scenes start no timer. In an intro scene with another index the player is
    // held by onStart until RenaudarNivel starts the same routine.
    if (!introEscena && index != 0) startRoutine(IniciarNivel(kHoldFull));
    return;
  }
  // A type other than 0 or 1 gets no opening and no timer, unless the player has just died.
  if (!died && tipoTransicionFinal != 0) return;
  activateChild(transitionBasicaInicio, 0);
  // Cleared once used, or the next scene would open as if after a death too. data cannot be null
  // here, since died is true only when it was found.
  if (died) data->AsignarMuerto(false);
  if (!introEscena && index != 0) startRoutine(IniciarNivel(kHoldBasic));
}

void GameControl::onStart() {
  eng::World& w = world();
  if (index != 0)
    if (CheckPause* pause = CheckPause::instance()) pause->PausarPlayer();
  // The label is found by position: child 0 of child 1 of "CanvasHud". A HUD without that layout
  // is left alone.
  if (eng::Object* hud = w.findByName("CanvasHud"))
    if (eng::Object* group = hud->child(1))
      if (eng::Object* label = group->child(0))
        if (auto* text = label->getBehaviour<eng::Text>()) text->text = levelLabel(index);
  if (auto* audio = w.findByType<AudioEscenarioController>()) audio->IniciarCancion(index != 0 ? 1 : 0);
}

eng::Routine GameControl::IniciarNivel(float valor) {
  // Real time, so the wait does not depend on the time scale.
  co_await eng::WaitRealSeconds{valor};
  // Read after the wait, so a change made meanwhile counts. While it is set the player stays held
  // and the stopwatch is not started, also when RenaudarNivel called this.
  if (CompruebaTutorial) co_return;
  if (CheckPause* pause = CheckPause::instance()) pause->RenaudarPlayer();
  if (TiempoLevelController* tiempo = world().findByType<TiempoLevelController>()) tiempo->IniciarTiempo();
}

eng::Routine GameControl::FadingNextLevel() {
  // The closing is chosen once, here; a later change of tipoTransicionFinal does not alter one
  // already running.
  const int kind = tipoTransicionFinal;
  if (kind == 0) {
    eng::ObjectRef fade = transitionBasicaFinal ? transitionBasicaFinal->child(0) : nullptr;
    if (fade) {
      fade->setActive(true);
      const eng::WaitUntil opaque{[fade] {
        const eng::Image* image = fade ? fade->getBehaviour<eng::Image>() : nullptr;
        // The fade has to end at exactly 1: an alpha of 0.99 keeps the routine waiting.
        return image && image->color.a == 1.0f;
      }};
      co_await opaque;
    } else {
      eng::logWarning(object().path(), ": GameControl has no basic closing; loading \"", levelName,
                      "\" at once");
    }
  } else if (kind == 1) {
    eng::ObjectRef shape = transitionFinal ? transitionFinal->child(0) : nullptr;
    if (shape) {
      shape->setActive(true);
      // The shape's x scale shrinks towards 1. At 1.5 or below the second child is switched on,
      // and the closing counts as complete at exactly 1, followed by a short rest before the load.
      const eng::WaitUntil halfway{[shape] { return shape && shape->localScale().x <= 1.5f; }};
      co_await halfway;
      activateChild(transitionFinal, 1);
      const eng::WaitUntil closed{[shape] { return shape && shape->localScale().x == 1.0f; }};
      co_await closed;
      co_await eng::WaitRealSeconds{kFullClosingRest};
    } else {
      eng::logWarning(object().path(), ": GameControl has no full closing; loading \"", levelName,
                      "\" at once");
    }
  } else {
    // Any other type loads nothing.
    co_return;
  }
  // A scene that is not in the content would leave the closing cover up for ever: say which one
  // is missing and take the player back to the menu instead.
  eng::World& w = world();
  // levelName is read after the waits, so a name set while the closing plays is the one loaded.
  if (!w.hasScene(levelName)) {
    // No way back exists when the menu is itself the missing scene or is missing as well; the
    // routine then ends without a load.
    if (levelName == kMenu || !w.hasScene(kMenu)) {
      eng::logError(object().path(), ": GameControl cannot load \"", levelName,
                    "\": the content has no scene of that name");
      co_return;
    }
    eng::logError(object().path(), ": GameControl cannot load \"", levelName,
                  "\": the content has no scene of that name; going back to the main menu");
    // Replaced only after the message above has printed the missing name.
    levelName = kMenu;
  }
  w.loadScene(levelName);
}

eng::Routine GameControl::ReiniciarTrasTiempo(float valor) {
  co_await eng::WaitRealSeconds{valor};
  // Set after the delay, so a closing started in the meantime still uses the scene's own type.
  tipoTransicionFinal = 0;
  startClosing();
}

void GameControl::startClosing() { startRoutine(FadingNextLevel()); }

void GameControl::CargarNivel(std::string level) {
  levelName = std::move(level);
  startClosing();
}
void GameControl::CargarGameOver() { CargarNivel("GameOver"); }
void GameControl::VolverMenu() { CargarNivel(kMenu); }
// levelName is left alone, so this loads whichever scene it names at that moment: the authored
// one, unless a call such as CargarNivel has replaced it.
void GameControl::ReiniciarNivel() {
  tipoTransicionFinal = 0;
  startClosing();
}
void GameControl::ReiniciarNivelConTiempo(float valor) { startRoutine(ReiniciarTrasTiempo(valor)); }
void GameControl::ReiniciarMundo() { CargarNivel(primerLevel); }
void GameControl::SiguienteNivel() { CargarNivel(SiguienteLevelName); }
// valor is the delay in real seconds before the player is released.
void GameControl::RenaudarNivel(float valor) { startRoutine(IniciarNivel(valor)); }
