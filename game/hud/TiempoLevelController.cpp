/*
 * Counts game time while the running flag is set. Each frame feeds avanzar, which carries
 * hundredths into seconds and seconds into minutes, rebuilds the number strings and writes the HUD
 * text. Seconds are held twice, within the minute for the clock and as a total for the HUD, and
 * both must advance together. The text getters only join strings built earlier, so a changed
 * number shows up after rebuildTexts.
 */
#include "game/hud/TiempoLevelController.hpp"

#include "engine/core/object.hpp"
#include "engine/core/registry.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"

#include <cmath>

void TiempoLevelController::describe(eng::TypeBuilder<TiempoLevelController>& t) {
  t.method("IniciarTiempo", &TiempoLevelController::IniciarTiempo)
      .method("DetenerTiempo", &TiempoLevelController::DetenerTiempo)
      .method("PararTiempo", &TiempoLevelController::PararTiempo)
      .method("ReiniciarTiempo", &TiempoLevelController::ReiniciarTiempo)
      .method("RecogerTiempo", &TiempoLevelController::RecogerTiempo)
      .contract([](const TiempoLevelController& c, eng::ContractReport& report) {
        const eng::Object* text = c.object().child(0);
        if (!text || !text->getBehaviour<eng::Text>())
          report.fail(c.object(), "TiempoLevelController needs the time Text as child 0");
        // In the HUD, GameControl writes the level label into child 0 of the HUD's child 1.
        const eng::Object* hud = c.object().parent();
        if (hud && hud->name() == "CanvasHud") {
          const eng::Object* group = hud->child(1);
          const eng::Object* label = group ? group->child(0) : nullptr;
          if (!label || !label->getBehaviour<eng::Text>())
            report.fail(*hud, "CanvasHud needs the level label Text as child 0 of its child 1");
          if (hud->child(0) != &c.object()) report.fail(*hud, "CanvasHud holds the stopwatch as child 0");
        }
      });
}
ENGINE_REGISTER_TYPE(TiempoLevelController);

std::string TiempoLevelController::twoDigits(float wholeValue) {
  // Truncating first leaves lround nothing to round up: 9.7 gives 9, shown as "09".
  const long v = std::lround(std::trunc(wholeValue));
  return (wholeValue < 10 ? "0" : "") + std::to_string(v);
}

std::string TiempoLevelController::hundredths(float value) {
  const long v = static_cast<long>(std::trunc(value));
  // The zero is chosen on the truncated number, so 9.8 reads "09" and 10.2 reads "10".
  return (v <= 9 ? "0" : "") + std::to_string(v);
}

void TiempoLevelController::onStart() {
  // Bound before RecogerTiempo, which writes the HUD text through this handle.
  if (eng::Object* c = object().child(0)) textTiempo = c->getBehaviour<eng::Text>();
  const GameControl* gc = world().findByType<GameControl>();
  // Part 1 keeps the zero fields; only a later part of a world with several parts takes over
  // carried time.
  if (gc && gc->numeroPartes >= 2 && gc->parte > 1) RecogerTiempo();
}

void TiempoLevelController::onFrame() {
  if (tiempoIniciado) avanzar(time().deltaTime());
}

void TiempoLevelController::avanzar(float deltaSeconds) {
  milliseconds += deltaSeconds * 100.0f;
  // A loop, because one long frame can hold several seconds: 2.5 s from zero adds 250, which
  // leaves 2 seconds and 50 hundredths.
  while (milliseconds >= 100.0f) {
    milliseconds -= 100.0f;
    // After 59 the clock seconds go back to 0 and a minute is added, while seconds2 counts on to
    // 60.
    if (seconds >= 59) {
      minutes += 1;
      seconds = 0;
    } else {
      seconds += 1;
    }
    seconds2 += 1;
  }
  rebuildTexts();
  showTotal();
}

void TiempoLevelController::RecogerTiempo() {
  const DataManager* data = world().findByType<DataManager>();
  // Without a DataManager the current count stays as it is.
  if (!data) return;
  milliseconds = data->DevuelveTiempoCambioParteMiliS();
  minutes = data->DevuelveTiempoCambioParteMinutes();
  seconds2 = data->DevuelveTiempoCambioParteSeconds();
  // The hand-over holds the total seconds; the clock wants the seconds within the minute.
  seconds = std::fmod(seconds2, 60.0f);
  rebuildTexts();
  showTotal();
}

void TiempoLevelController::rebuildTexts() {
  minutesS = twoDigits(minutes);
  secondsS = twoDigits(seconds);
  millisecondsS = hundredths(milliseconds);
  secondsS2 = twoDigits(seconds2);
}

void TiempoLevelController::showTotal() {
  if (eng::Text* t = textTiempo.get()) t->text = textoHud();
}

float TiempoLevelController::DevuelveSegundos() const { return seconds2 + std::trunc(milliseconds) / 100.0f; }

std::string TiempoLevelController::DevuelveTiempoFormatoReloj() const {
  return minutesS + ":" + secondsS + "." + millisecondsS;
}

void TiempoLevelController::ReiniciarTiempo() {
  // The running flag is left alone, so a running stopwatch counts on from zero.
  minutes = seconds = milliseconds = seconds2 = 0;
  minutesS.clear();
  secondsS.clear();
  millisecondsS.clear();
  secondsS2.clear();
}
