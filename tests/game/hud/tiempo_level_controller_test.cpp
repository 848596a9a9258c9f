/*
 * Checks the level stopwatch: how it splits game time into hundredths, seconds and minutes, how it
 * writes them as clock and HUD text, and how a later part continues from the time kept in
 * DataManager. The seconds run on past 60 as a total, with the minutes counted beside them, and
 * DevuelveMiliS gives hundredths of a second. Tests that need exact steps call avanzar themselves;
 * the last one starts the stopwatch and lets the world's frames drive it. Before any time is added
 * or taken over, the texts hold just their separators.
 */
#include "game/flow/DataManager.hpp"
#include "game/flow/GameControl.hpp"
#include "game/flow/flow_fixture.hpp"
#include "game/hud/TiempoLevelController.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using flowtest::FlowTest;

class TiempoTest : public FlowTest {
 protected:
  // Returns a stopwatch that has not been started, so it moves only through avanzar. Its "Texto"
  // child carries no Text component; the tests read the strings from the getters.
  TiempoLevelController& stopwatch() {
    eng::Object& o = make("Tiempo");
    make("Texto", &o);
    auto& t = o.addComponent<TiempoLevelController>();
    commit();
    return t;
  }
};

TEST_F(TiempoTest, KeepsPaceWithGameTimeAtAnyFrameRate) {
  // 10 s of game time in frames of each length: the hundredths past 100 carry into the next
  // second, so the count never falls behind.
  for (float frame : {1.0f / 60, 0.016f, 1.0f / 30, 0.1f, 0.3f}) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    resetWorld();
    TiempoLevelController& t = stopwatch();
    const int n = static_cast<int>(std::lround(10.0f / frame));
    for (int i = 0; i < n; ++i) t.avanzar(frame);
    const double total = t.DevuelveSeconds() + t.DevuelveMiliS() / 100.0;
    // Compared with n frames and not with 10 s, because the frame count is rounded: 0.3 s gives 33
    // frames, which is 9.9 s.
    EXPECT_NEAR(total, n * double(frame), 0.01);
  }
}

TEST_F(TiempoTest, TheFrameThatPassesAHundredCarriesTheExcess) {
  TiempoLevelController& t = stopwatch();
  // Each step adds 1.6 hundredths, so 62 steps give 99.2. The next one reaches 100.8, which
  // becomes one second with 0.8 left over; the texts drop that fraction and show "00".
  for (int i = 0; i < 62; ++i) t.avanzar(0.016f);
  EXPECT_EQ(t.DevuelveSeconds(), 0);
  EXPECT_NEAR(t.DevuelveMiliS(), 99.2, 1e-3);
  t.avanzar(0.016f);
  EXPECT_EQ(t.DevuelveSeconds(), 1);
  EXPECT_NEAR(t.DevuelveMiliS(), 0.8, 1e-3);
  EXPECT_EQ(t.textoHud(), "01.00");
  EXPECT_EQ(t.DevuelveTiempoFormatoReloj(), "00:01.00");
}

TEST_F(TiempoTest, ClockAndHudTexts) {
  struct Case {
    float seconds;  // of game time, in whole hundredths
    const char* clock;
    const char* hud;
  };
  const Case cases[] = {
      {7.05f, "00:07.05", "07.05"},    {59.99f, "00:59.99", "59.99"},  {60.00f, "01:00.00", "60.00"},
      {307.03f, "05:07.03", "307.03"}, {600.5f, "10:00.50", "600.50"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    resetWorld();
    TiempoLevelController& t = stopwatch();
    const int hundredths = static_cast<int>(std::lround(c.seconds * 100));
    for (int i = 0; i < hundredths; ++i) t.avanzar(0.01f);
    t.avanzar(0.00001f);  // rounding of the float sum must not drop the last hundredth
    EXPECT_EQ(t.DevuelveTiempoFormatoReloj(), c.clock);
    EXPECT_EQ(t.textoHud(), c.hud);
  }
}

TEST_F(TiempoTest, ALaterPartTakesOverTheCarriedTime) {
  struct Case {
    int parte, partes;
    // The seconds are the total of the level so far, so 125 goes together with 2 minutes and not
    // with 5 s.
    float miliS, seconds, minutes;
    // Taking over needs a part after the first in a world of several parts; part 1 of 3 and part 2
    // of 1 both start empty.
    bool takesOver;
    const char* clock;
    const char* hud;
  };
  const Case cases[] = {
      {2, 3, 40.7f, 12, 0, true, "00:12.40", "12.40"},
      {3, 3, 5, 125, 2, true, "02:05.05", "125.05"},
      {1, 3, 40, 12, 0, false, ":.", "."},
      {2, 1, 40, 12, 0, false, ":.", "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "part " << c.parte << " of " << c.partes);
    resetWorld();
    eng::Object& dm = make("DataManager");
    auto& data = dm.addComponent<DataManager>();
    eng::Object& g = make("GameControl");
    auto& gc = g.addComponent<GameControl>();
    gc.parte = c.parte;
    gc.numeroPartes = c.partes;
    gc.tipoTransicionFinal = 3;  // no opening: this test drives the stopwatch itself
    commit();
    // Stored before the stopwatch is made, since it picks the values up when it starts, in the
    // single frame run below.
    data.AsignarTiempoCambioParteMiliS(c.miliS);
    data.AsignarTiempoCambioParteSeconds(c.seconds);
    data.AsignarTiempoCambioParteMinutes(c.minutes);
    TiempoLevelController& t = stopwatch();
    frames(1);
    EXPECT_EQ(t.DevuelveSeconds(), c.takesOver ? c.seconds : 0);
    EXPECT_EQ(t.DevuelveTiempoFormatoReloj(), c.clock);
    EXPECT_EQ(t.textoHud(), c.hud);
    if (c.takesOver) {
      // The minute rolls over at 60 s within the minute, also for carried totals past a minute.
      const float toNextMinute = 60 - std::fmod(c.seconds, 60.0f) - c.miliS / 100;
      // For 125 s and 5 hundredths this adds 54.95 s, bringing the total to 180 s and the minute
      // from 2 to 3. The extra 0.001 s keeps float rounding from stopping just short of the edge.
      t.avanzar(toNextMinute + 0.001f);
      EXPECT_EQ(t.DevuelveMinutes(), c.minutes + 1);
      // Skips the two minute digits and the colon, leaving the seconds and hundredths.
      EXPECT_EQ(t.DevuelveTiempoFormatoReloj().substr(3), "00.00");
    }
  }
}

TEST_F(TiempoTest, RunsOnGameTimeOnlyWhileStarted) {
  TiempoLevelController& t = stopwatch();
  frames(30);
  EXPECT_EQ(t.DevuelveMiliS(), 0);
  t.IniciarTiempo();
  frames(30);
  // 30 frames make half a second of game time, or 50 hundredths.
  EXPECT_NEAR(t.DevuelveMiliS(), 50, 0.01);
  // The stopwatch is still started here, so this shows that it follows the time scale; PararTiempo
  // is tested separately once the scale is back at 1.
  world().time().setTimeScale(0);
  frames(30);
  EXPECT_NEAR(t.DevuelveMiliS(), 50, 0.01);
  world().time().setTimeScale(1);
  t.PararTiempo();
  frames(30);
  EXPECT_NEAR(t.DevuelveMiliS(), 50, 0.01);
  EXPECT_NEAR(t.DevuelveSegundos(), 0.5, 1e-6);
  t.ReiniciarTiempo();
  EXPECT_EQ(t.DevuelveTiempoFormatoReloj(), ":.");
}

}  // namespace
