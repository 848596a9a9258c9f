// Door switches and doors: firing on the player's touch, the 0.5 s real-time gate of the first door,
// the door's pose rule read from its animator, one-shot switches and the door switch hint.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/circle_collider.hpp"
#include "game/hazards/InterruptorController.hpp"
#include "game/hazards/InterruptorUnaVezController.hpp"
#include "game/hazards/Puerta1Controller.hpp"
#include "game/hazards/hazard_fixture.hpp"

#include <vector>

namespace {

class Switches : public hazardtest::HazardTest {
 protected:
  // A switch assembly of `prefab` at (3, 0) wired to a new group of `doors` doors.
  void build(const std::string& prefab, int doors) {
    spawnPlayer({0, 0});
    grupo = &world().createObject("Puertas");
    for (int i = 0; i < doors; ++i) place("Puerta", {-3.0f, 2.0f * i}, grupo);
    conjunto = &place(prefab, {3, 0});
    conjunto->child(0)->getBehaviour<DoorSwitch>()->_puertas = grupo;
    frame();
  }
  DoorSwitch& interruptor() { return *conjunto->child(0)->getBehaviour<DoorSwitch>(); }
  eng::Object& zona() { return *conjunto->child(1); }
  Puerta1Controller& puerta(int i) {
    return *grupo->child(static_cast<std::size_t>(i))->getBehaviour<Puerta1Controller>();
  }
  int pose(int i) {
    return grupo->child(static_cast<std::size_t>(i))->getBehaviour<eng::Animator>()->getInt("Posicion");
  }
  eng::AudioSource& sonido(eng::Object& o) { return *o.getBehaviour<eng::AudioSource>(); }
  void silence() {
    sonido(*conjunto->child(0)).stop();
    for (eng::Object* p : grupo->children()) sonido(*p).stop();
  }

  eng::Object* grupo = nullptr;
  eng::Object* conjunto = nullptr;
};

TEST_F(Switches, ARepeatableSwitchTurnsItsDoorsAndIsBlockedForHalfARealSecond) {
  build("Interruptor", 1);
  touch(zona());
  EXPECT_EQ(pose(0), 1);
  EXPECT_EQ(puerta(0).DevuelvePosicion(), 1);
  EXPECT_TRUE(puerta(0).DevuelveGirando());
  EXPECT_FALSE(interruptor().DevuelveDisponible());
  EXPECT_TRUE(sonido(*conjunto->child(0)).isPlaying());
  EXPECT_TRUE(sonido(*grupo->child(0)).isPlaying());
  EXPECT_EQ(conjunto->child(0)->child(0)->getBehaviour<eng::Animator>()->currentState(),
            "gemaInterruptor_anim1");

  // Touched again within 0.5 real seconds: no sound, no move.
  silence();
  touch(zona());
  EXPECT_EQ(pose(0), 1);
  EXPECT_FALSE(sonido(*conjunto->child(0)).isPlaying());
  EXPECT_FALSE(sonido(*grupo->child(0)).isPlaying());

  // The gate is real time: a paused game does not hold it.
  world().time().setTimeScale(0);
  realSeconds(0.6);
  world().time().setTimeScale(1);
  EXPECT_FALSE(puerta(0).DevuelveGirando());
  touch(zona());
  EXPECT_EQ(pose(0), 2);
  realSeconds(0.6);
  touch(zona());
  EXPECT_EQ(pose(0), 1) << "poses alternate 1, 2, 1 ...";
}

TEST_F(Switches, AvailabilityIsRecomputedInTheStepHookBeforeTheStepsTouches) {
  build("Interruptor", 1);
  // A firing outside a step (as a touch reported after a step) leaves the switch available until the
  // next step's hook, which reads the first door's turning state.
  interruptor().CompruebaGirar();
  EXPECT_TRUE(interruptor().DevuelveDisponible());
  EXPECT_EQ(pose(0), 1);
  interruptor().CompruebaGirar();
  EXPECT_EQ(pose(0), 2) << "a second touch before the next step still fires";
  steps(1);
  EXPECT_FALSE(interruptor().DevuelveDisponible());
  realSeconds(0.55);
  steps(1);
  EXPECT_TRUE(interruptor().DevuelveDisponible());
}

TEST_F(Switches, EveryDoorOfTheGroupMovesButOnlyTheFirstGates) {
  build("Interruptor", 3);
  puerta(1).Girar();  // a later door turning does not block the switch
  steps(1);
  ASSERT_TRUE(puerta(1).DevuelveGirando());
  touch(zona());
  EXPECT_EQ(pose(0), 1);
  EXPECT_EQ(pose(1), 2);
  EXPECT_EQ(pose(2), 1);
}

TEST_F(Switches, ADoorAlreadyShowingItsTargetPoseDoesNotMoveButSounds) {
  struct Caso {
    int posicionAntes;  // pose the door is first sent to by Girar calls before the test
    int parametro;      // "Posicion" forced on the animator
    int posicionDespues;
    bool gira;
  };
  const Caso casos[] = {
      {0, 1, 0, false}, {0, 0, 1, true}, {0, 2, 1, true}, {1, 2, 1, false}, {1, 1, 2, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE("posicion " + std::to_string(c.posicionAntes) + ", Posicion " + std::to_string(c.parametro));
    eng::Object& o = place("Puerta", {0, 0});
    frame();
    auto& p = *o.getBehaviour<Puerta1Controller>();
    if (c.posicionAntes == 1) {
      p.Girar();
      realSeconds(0.6);
    }
    o.getBehaviour<eng::AudioSource>()->stop();
    o.getBehaviour<eng::Animator>()->setInt("Posicion", c.parametro);
    p.Girar();
    EXPECT_EQ(p.DevuelvePosicion(), c.posicionDespues);
    EXPECT_EQ(p.DevuelveGirando(), c.gira);
    EXPECT_TRUE(o.getBehaviour<eng::AudioSource>()->isPlaying());
    world().destroy(o);
    frame();
  }
}

TEST_F(Switches, OnlyThePlayerFiresASwitch) {
  build("Interruptor", 1);
  eng::Object& pelota = world().createObject("Pelota");
  pelota.setPosition({3, 0, 0});
  pelota.addComponent<eng::Body>().setGravityScale(0);
  pelota.addComponent<eng::CircleCollider>().setRadius(0.3f);
  steps(3);
  EXPECT_EQ(pose(0), 0);
  EXPECT_FALSE(puerta(0).DevuelveGirando());
}

TEST_F(Switches, StayingInsideFiresOnce) {
  build("Interruptor", 1);
  zona().setPosition(player()->object().position());
  steps(2);
  realSeconds(1.2);
  EXPECT_EQ(pose(0), 1) << "no new entry, no new firing";
}

TEST_F(Switches, TheFirstRepeatableFiringHidesTheDoorHintAndAOneShotSwitchDoesNot) {
  eng::Object& pista = world().createObject("TutorialInterruptor");
  build("InterruptorUnaVez", 1);
  touch(zona());
  EXPECT_EQ(pose(0), 1);
  EXPECT_TRUE(pista.activeSelf());
  eng::Object& repetible = place("Interruptor", {-3, -3});
  repetible.child(0)->getBehaviour<DoorSwitch>()->_puertas = grupo;
  realSeconds(0.6);
  touch(*repetible.child(1));
  EXPECT_EQ(pose(0), 2);
  EXPECT_FALSE(pista.activeSelf());
}

TEST_F(Switches, AOneShotSwitchHidesItselfAndItsAreaAndNeverFiresAgain) {
  build("InterruptorUnaVez", 1);
  touch(zona());
  EXPECT_EQ(pose(0), 1);
  for (eng::Object* hijo : conjunto->child(0)->children()) EXPECT_FALSE(hijo->activeSelf()) << hijo->name();
  EXPECT_FALSE(zona().activeSelf());
  EXPECT_TRUE(conjunto->child(0)->activeSelf()) << "the switch itself stays in the level";
  realSeconds(0.6);
  touch(zona());
  EXPECT_EQ(pose(0), 1);
}

TEST_F(Switches, ASwitchWithoutDoorsOrSoundsStillRuns) {
  spawnPlayer({0, 0});
  conjunto = &place("Interruptor", {3, 0});
  frame();
  touch(zona());  // no door group: the gem plays, nothing else, nothing breaks
  EXPECT_TRUE(interruptor().DevuelveDisponible());
}

}  // namespace
