// Colour switches and portals: the swap both ways, re-arming, the touched switch ignoring touches,
// only alpha changing (body and its direct child sprites), empty groups, and the colour hint.

#include "engine/audio/audio_source.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/circle_collider.hpp"
#include "engine/render/sprite.hpp"
#include "game/hazards/InterruptorAzulController.hpp"
#include "game/hazards/InterruptorRojoController.hpp"
#include "game/hazards/hazard_fixture.hpp"

namespace {

// Builds a set of four groups under one object and addresses it by group g and index i. Groups 0
// and 1 are the blue and red portals, 2 and 3 the red and blue switches. The helpers and the tests
// depend on this order.
class ColourSwitches : public hazardtest::HazardTest {
 protected:
  // A colour set with `azules` blue portals, `rojos` red portals, `rojosI` red and `azulesI` blue switches.
  void build(int azules, int rojos, int rojosI, int azulesI) {
    spawnPlayer({0, 0});
    colores = &world().createObject("Colores");
    const char* grupos[] = {"PortalesAzules", "PortalesRojos", "InterruptoresRojos", "InterruptoresAzules"};
    const char* prefabs[] = {"PortalAzul", "PortalRojo", "InterruptorRojo", "InterruptorAzul"};
    const int cuantos[] = {azules, rojos, rojosI, azulesI};
    // Each group gets its own row and each entry its own column: the second blue switch (g = 3, i
    // = 1) lands at (-1, 9). The player at the origin therefore starts clear of them.
    for (std::size_t g = 0; g < 4; ++g) {
      eng::Object& grupo = world().createObject(grupos[g], colores);
      for (int i = 0; i < cuantos[g]; ++i) {
        eng::Object& e = place(prefabs[g], {-3.0f + 2.0f * i, 3.0f + 2.0f * g}, &grupo);
        // Only the two switch groups need the link to the set. The switch component sits on the
        // prefab's first child.
        if (g >= 2) e.child(0)->getBehaviour<ColourSwitch>()->_colores = colores;
      }
    }
    frame();
  }
  eng::Object& entrada(std::size_t g, std::size_t i) { return *colores->child(g)->child(i); }
  ColourSwitch& interruptor(std::size_t g, std::size_t i) {
    return *entrada(g, i).child(0)->getBehaviour<ColourSwitch>();
  }
  // Alpha of the switch's indicator: the tests expect 1 when its colour is lit and 0.3 when it is
  // dimmed.
  float indicatorOf(std::size_t g, std::size_t i) {
    return entrada(g, i).child(0)->child(1)->getBehaviour<eng::Sprite>()->color.a;
  }
  eng::AudioSource& sonido(std::size_t g, std::size_t i) {
    return *entrada(g, i).child(0)->getBehaviour<eng::AudioSource>();
  }
  // Checks a portal's whole look: alpha of its body and of each direct child sprite, the collider,
  // the solid and ghost decorations, and that the colour itself is untouched.
  void expectPortal(std::size_t g, std::size_t i, bool solido) {
    eng::Object& p = entrada(g, i);
    SCOPED_TRACE(p.name() + (solido ? " solid" : " ghost"));
    const float a = solido ? 1.0f : 0.1f;
    auto* cuerpo = p.child(0)->getBehaviour<eng::Sprite>();
    // Authored looks hold the alpha in 8 bits; the switches write it exactly.
    EXPECT_NEAR(cuerpo->color.a, a, 0.005f);
    const eng::Color azul = eng::Color::rgba8(0x3A, 0x86, 0xFF), rojo = eng::Color::rgba8(0xFF, 0x00, 0x6E);
    // Alpha is set to 1 for the comparison, so it looks at the colour channels alone.
    EXPECT_EQ(cuerpo->color.withAlpha(1), g == 0 ? azul : rojo);
    for (eng::Object* hijo : p.child(0)->children())
      EXPECT_NEAR(hijo->getBehaviour<eng::Sprite>()->color.a, a, 0.005f);
    // Child 1 carries the collider, child 2 the solid decoration and child 3 the ghost one.
    // Exactly one of the two decorations may be active.
    EXPECT_EQ(p.child(1)->getBehaviour<eng::BoxCollider>()->enabled(), solido);
    EXPECT_EQ(p.child(2)->activeSelf(), solido);
    EXPECT_EQ(p.child(3)->activeSelf(), !solido);
  }
  eng::Object* colores = nullptr;
};

// Goes through a full cycle. Blue portals start solid and red ones as ghosts, the red switch
// reverses that, and a blue switch reverses it again.
TEST_F(ColourSwitches, RedThenBlueSwapsThePortalsAndReArmsTheOtherColour) {
  build(2, 2, 1, 2);
  expectPortal(0, 0, true);  // as authored
  expectPortal(1, 0, false);
  touch(*entrada(2, 0).child(1));  // the red switch, through its touch area
  for (std::size_t i : {0, 1}) {
    expectPortal(0, i, false);
    expectPortal(1, i, true);
    EXPECT_FLOAT_EQ(indicatorOf(3, i), 0.3f);
    EXPECT_FALSE(interruptor(3, i).DevuelveActivado());
  }
  EXPECT_FLOAT_EQ(indicatorOf(2, 0), 1.0f);
  EXPECT_TRUE(interruptor(2, 0).DevuelveActivado());
  EXPECT_TRUE(sonido(2, 0).isPlaying());

  // Uses the second blue switch, so that the chosen one is not simply the first in its group. The
  // handler is called directly, without moving the player.
  static_cast<InterruptorAzulController&>(interruptor(3, 1)).TocandoAzul();
  for (std::size_t i : {0, 1}) {
    expectPortal(0, i, true);
    expectPortal(1, i, false);
    // Light and choice are separate: both blue indicators go to 1, while just the touched switch
    // counts as activated.
    EXPECT_FLOAT_EQ(indicatorOf(3, i), 1.0f) << "every blue switch lights up";
  }
  EXPECT_FLOAT_EQ(indicatorOf(2, 0), 0.3f);
  EXPECT_FALSE(interruptor(2, 0).DevuelveActivado()) << "the red switch is re-armed";
  EXPECT_TRUE(interruptor(3, 1).DevuelveActivado());
  EXPECT_FALSE(interruptor(3, 0).DevuelveActivado()) << "only the touched switch is chosen";
}

TEST_F(ColourSwitches, TheChosenSwitchIgnoresTouchesAndItsTwinReplaysTheChange) {
  build(1, 1, 1, 2);
  auto& azul0 = static_cast<InterruptorAzulController&>(interruptor(3, 0));
  auto& azul1 = static_cast<InterruptorAzulController&>(interruptor(3, 1));
  azul0.TocandoAzul();
  steps(1);
  // Silences the first sound, so that any playback after the repeated touch could come only from
  // that touch.
  sonido(3, 0).stop();
  azul0.TocandoAzul();
  EXPECT_FALSE(sonido(3, 0).isPlaying()) << "a chosen switch does nothing, not even its sound";
  // The twin is not chosen yet, so it runs the change again although blue is already the solid
  // colour. The portals must simply stay as they are.
  azul1.TocandoAzul();
  EXPECT_TRUE(sonido(3, 1).isPlaying());
  expectPortal(0, 0, true);
  EXPECT_TRUE(azul1.DevuelveActivado());
}

TEST_F(ColourSwitches, EmptyGroupsAreSkippedAndBarePortalsChangeOnlyTheirBody) {
  build(1, 1, 0, 1);  // no red switches
  // Loops over a copy of the child list, because detaching a child changes the list it is taken
  // from.
  for (eng::Object* hijo : std::vector<eng::Object*>(entrada(1, 0).child(0)->children())) {
    hijo->setParent(nullptr);
    world().destroy(*hijo);
  }
  // Without child 3 the switch has no ghost decoration to turn off and must still finish its
  // change.
  entrada(0, 0).child(3)->setParent(nullptr);  // a blue portal without its ghost look
  frame();
  static_cast<InterruptorAzulController&>(interruptor(3, 0)).TocandoAzul();
  EXPECT_FLOAT_EQ(entrada(1, 0).child(0)->getBehaviour<eng::Sprite>()->color.a, 0.1f);
  EXPECT_TRUE(interruptor(3, 0).DevuelveActivado());
}

// The red switch is used first and must leave the hint visible, so the later change can be
// credited to the blue one.
TEST_F(ColourSwitches, OnlyTheBlueSwitchHidesTheColourHint) {
  eng::Object& pista = world().createObject("TutorialInterruptorColor");
  build(1, 1, 1, 1);
  static_cast<InterruptorRojoController&>(interruptor(2, 0)).TocandoRojo();
  EXPECT_TRUE(pista.activeSelf());
  static_cast<InterruptorAzulController&>(interruptor(3, 0)).TocandoAzul();
  EXPECT_FALSE(pista.activeSelf());
}

TEST_F(ColourSwitches, OnlyThePlayerTouchesAColourSwitch) {
  build(1, 1, 1, 1);
  eng::Object& pelota = world().createObject("Pelota");
  // Sits right on the red switch's touch area. With gravity off it stays there for the three
  // steps, so a missing reaction is not a missed contact.
  pelota.setPosition(entrada(2, 0).child(1)->position());
  pelota.addComponent<eng::Body>().setGravityScale(0);
  pelota.addComponent<eng::CircleCollider>().setRadius(0.3f);
  steps(3);
  expectPortal(1, 0, false);
  EXPECT_FALSE(interruptor(2, 0).DevuelveActivado());
}

}  // namespace
