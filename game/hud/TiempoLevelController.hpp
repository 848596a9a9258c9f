#pragma once
// The stopwatch of a level: counts game time in hundredths, seconds and minutes, shows the running
// total on the HUD as "seconds.hundredths" (the text on child 0 of its object) and gives the
// "mm:ss.hh" clock text for the level complete screen. A later part of a world starts from the time
// the previous part handed over through DataManager, so the final clock is the whole run's time.
//
// Hundredths past 100 carry into the next second, so the count keeps pace with game time whatever
// the frame rate.

#include "engine/core/behaviour.hpp"
#include "engine/core/fwd.hpp"
#include "engine/core/object_ref.hpp"
#include "engine/ui/fwd.hpp"

#include <string>

class TiempoLevelController : public eng::Behaviour {
 public:
  void IniciarTiempo() { tiempoIniciado = true; }
  void DetenerTiempo() { tiempoIniciado = false; }
  void PararTiempo() { tiempoIniciado = false; }
  bool DevuelveTiempoIniciado() const { return tiempoIniciado; }
  float DevuelveMiliS() const { return milliseconds; }
  // The total whole seconds, not the seconds within the minute.
  float DevuelveSeconds() const { return seconds2; }
  float DevuelveMinutes() const { return minutes; }
  float DevuelveSegundos() const;
  std::string DevuelveTiempoFormatoReloj() const;
  // What the HUD shows: total seconds and hundredths, "125.40".
  std::string textoHud() const { return secondsS2 + "." + millisecondsS; }
  void ReiniciarTiempo();
  void RecogerTiempo();

  // Advances the count by `deltaSeconds` of game time and rebuilds the texts.
  void avanzar(float deltaSeconds);

  // Number texts: a leading "0" below 10; hundredths use their truncated integer part.
  static std::string twoDigits(float wholeValue);
  static std::string hundredths(float value);

  static void describe(eng::TypeBuilder<TiempoLevelController>& t);

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  void rebuildTexts();
  void showTotal();

  eng::Handle<eng::Text> textTiempo;
  bool tiempoIniciado = false;
  float minutes = 0;
  float seconds = 0;
  float milliseconds = 0;
  std::string minutesS;
  std::string secondsS;
  std::string millisecondsS;
  float seconds2 = 0;
  std::string secondsS2;
};
