// The hazards' layout contracts and the rule on shooters' levels, as the scene checker runs them:
// intact prefabs and the sample scene pass, and each broken layout is named.

#include "support/contract_expect.hpp"

#include "engine/anim/animator.hpp"
#include "engine/content/scene_file.hpp"
#include "engine/physics/body.hpp"
#include "engine/physics/circle_collider.hpp"
#include "game/hazards/BolaDisparoController.hpp"
#include "game/hazards/DoorSwitch.hpp"
#include "game/hazards/EnemigoTiradorParedController.hpp"
#include "game/hazards/InterruptorAzulController.hpp"
#include "game/hazards/Puerta1Controller.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a table of broken layouts through the contract checks. Each row builds a prefab or scene
// into live objects, lets an optional step damage them in place, then walks the trees with a
// report and looks for the expected text in it. Rows without such a step show that the untouched
// content reports nothing, which gives the broken rows their meaning. Objects a step creates go
// back to the test body, because the damaged fields refer to them by plain pointer.
struct Broken {
  const char* name;
  const char* file;  // a prefab, or "scene:NAME"
  // Breaks the built objects (the root of a prefab, or the scene's roots); returns any new object
  // it made, which the test keeps alive.
  std::function<std::shared_ptr<eng::Object>(const std::vector<eng::Object*>& roots, eng::World& w)> breakIt;
  const char* expected;  // part of a reported problem; empty: no problem at all
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Broken;
// without it a failing row would print as raw bytes.
void PrintTo(const Broken& row, std::ostream* out) { *out << row.name; }

// Tries a root's whole name first, then splits at the first slash: "MurosCaptura/Arriba" picks the
// root "MurosCaptura" and asks it for "Arriba". Deeper paths go to find() with their remaining
// slashes. Gives null when nothing matches, and the rows dereference the result at once, so a path
// must exist in the scene.
eng::Object* named(const std::vector<eng::Object*>& roots, const std::string& path) {
  for (eng::Object* r : roots) {
    if (r->name() == path) return r;
    const auto slash = path.find('/');
    if (slash != std::string::npos && r->name() == path.substr(0, slash))
      if (eng::Object* o = r->find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

// Valid only where the first root itself carries the wall shooter's controller, as in the rows on
// "EnemigoTiradorPared"; nothing is checked before the dereference.
EnemigoTiradorParedController& tirador(const std::vector<eng::Object*>& roots) {
  return *roots[0]->getBehaviour<EnemigoTiradorParedController>();
}

// A shot template made by hand, with only some of its parts.
std::shared_ptr<eng::Object> bola(eng::World& w, bool body, bool trigger, bool clase,
                                  const char* tag = "Bola") {
  auto o = w.makeDetached("BolaRota");
  o->setTag(tag);
  if (body) o->addComponent<eng::Body>();
  // The collider is added in every case and only its trigger flag varies, so
  // "shot_without_trigger" tests a solid collider, not a missing one.
  o->addComponent<eng::CircleCollider>().setTrigger(trigger);
  if (clase) o->addComponent<BolaDisparoController>();
  return o;
}

// Runs in two stages: the call in the table only stores the flags, and the returned function
// builds the shot once a test has a world. The tag is captured as a pointer, so it must outlive
// the table, as a string literal does.
std::function<std::shared_ptr<eng::Object>(const std::vector<eng::Object*>&, eng::World&)> conBola(
    bool body, bool trigger, bool clase, const char* tag = "Bola") {
  return [=](const std::vector<eng::Object*>& roots, eng::World& w) {
    auto b = bola(w, body, trigger, clase, tag);
    // The template gets a plain pointer, so b is returned for the test to hold until the check has
    // read it.
    tirador(roots)._bola = eng::Template{.prefab = {}, .object = b.get()};
    return b;
  };
}

class HazardContracts : public playtest::GameplayTest, public testing::WithParamInterface<Broken> {};

TEST_P(HazardContracts, NameWhatIsBroken) {
  const Broken& b = GetParam();
  eng::SceneFile file(world());
  std::string error;
  const std::string f = b.file;
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  // "scene:" has six characters, hence substr(6) turns "scene:HazardLab" into "HazardLab".
  const bool scene = f.rfind("scene:", 0) == 0;
  auto built = scene ? file.buildScene(f.substr(6), error) : file.buildPrefab(f, error);
  ASSERT_TRUE(built.root) << error;
  // Intact rows hold an empty function, which must not be called. The pointer stays in this local
  // so that a new object outlives checkTree below.
  const std::shared_ptr<eng::Object> made = b.breakIt ? b.breakIt(built.roots, world()) : nullptr;
  // Only scene rows hand their roots to the report; a prefab row starts with a report that knows
  // of no level.
  eng::ContractReport report =
      scene ? eng::ContractReport({built.roots.begin(), built.roots.end()}) : eng::ContractReport();
  for (eng::Object* root : built.roots) report.checkTree(*root);
  testsupport::expectContractProblem(report, b.expected);
}

using Roots = const std::vector<eng::Object*>&;
using Made = std::shared_ptr<eng::Object>;

// The last argument turns row names into test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Hazards, HazardContracts,
    testing::Values(
        Broken{"door_intact", "Puerta", {}, ""}, Broken{"switch_intact", "Interruptor", {}, ""},
        Broken{"one_shot_switch_intact", "InterruptorUnaVez", {}, ""},
        Broken{"blue_switch_intact", "InterruptorAzul", {}, ""},
        Broken{"red_switch_intact", "InterruptorRojo", {}, ""}, Broken{"chaser_intact", "Enemigo1", {}, ""},
        Broken{"shooter_intact", "EnemigoTirador", {}, ""},
        Broken{"wall_shooter_intact", "EnemigoTiradorPared", {}, ""},
        Broken{"shot_intact", "BolaDisparo", {}, ""}, Broken{"lab_intact", "scene:HazardLab", {}, ""},
        Broken{"burst_max_below_min", "EnemigoTiradorPared",
               [](Roots r, eng::World&) {
                 // Firing does not expose this mistake: the shooters' test shows a range of 4 to 2
                 // simply firing 4, so the contract has to report it.
                 tirador(r).DisparosMin = 3;
                 tirador(r).DisparosMax = 2;
                 // An empty pointer means the step made no new object; the change lives in the
                 // built ones.
                 return Made();
               },
               "DisparosMax must not be below DisparosMin"},
        Broken{"rest_max_below_min", "EnemigoTiradorPared",
               [](Roots r, eng::World&) {
                 // Both ends are set, so the row does not depend on the values authored in the
                 // prefab.
                 tirador(r).tiempoDescansoMin = 2;
                 tirador(r).tiempoDescansoMax = 1;
                 return Made();
               },
               "tiempoDescansoMax must not be below tiempoDescansoMin"},
        Broken{"cadence_zero", "EnemigoTiradorPared",
               [](Roots r, eng::World&) {
                 // Zero is the boundary value: the rule asks for more than 0, so 0 itself must be
                 // reported.
                 tirador(r).cadenciaDisparo = 0;
                 return Made();
               },
               "cadenciaDisparo must be above 0"},
        Broken{"shot_untagged", "EnemigoTiradorPared", conBola(true, true, true, "Untagged"),
               "a shot must not be tagged \"Untagged\""},
        Broken{"shot_without_body", "EnemigoTiradorPared", conBola(false, true, true), "a shot needs a Body"},
        Broken{"shot_without_trigger", "EnemigoTiradorPared", conBola(true, false, true),
               "a shot needs a trigger collider"},
        Broken{"shot_without_class", "EnemigoTiradorPared", conBola(true, true, false),
               "a shot needs BolaDisparoController"},
        Broken{"shooter_without_muzzle", "EnemigoTiradorPared",
               [](Roots r, eng::World&) {
                 while (r[0]->childCount() > 0) r[0]->child(0)->setParent(nullptr);
                 // By now every child is detached. Had only child 0 gone, the next one would have
                 // moved down to index 0 and could be taken for the muzzle.
                 return Made();
               },
               "needs its muzzle as child 0"},
        Broken{"shooter_untagged", "EnemigoTiradorPared",
               [](Roots r, eng::World&) {
                 r[0]->setTag("Untagged");
                 return Made();
               },
               "a shooter's colliders must not be tagged \"Untagged\""},
        Broken{"shooter_without_disparar", "EnemigoTirador",
               [](Roots r, eng::World&) {
                 // Works only while "EstrellaBrillo" has no trigger "Disparar". The door and gem
                 // rows lean on the same controller lacking "Posicion" and the gem's state.
                 r[0]->getBehaviour<eng::Animator>()->controller = "EstrellaBrillo";
                 return Made();
               },
               "needs the trigger \"Disparar\""},
        Broken{"door_without_posicion", "Puerta",
               [](Roots r, eng::World&) {
                 r[0]->getBehaviour<eng::Animator>()->controller = "EstrellaBrillo";
                 return Made();
               },
               "needs the int parameter \"Posicion\""},
        Broken{"switch_without_area", "Interruptor",
               [](Roots r, eng::World&) {
                 r[0]->child(1)->setParent(nullptr);
                 return Made();
               },
               "whose child 1 is its touch area"},
        Broken{"gem_without_state", "Interruptor",
               [](Roots r, eng::World&) {
                 // The gem is the first child of the switch, which is itself child 0 of the
                 // assembly.
                 r[0]->child(0)->child(0)->getBehaviour<eng::Animator>()->controller = "EstrellaBrillo";
                 return Made();
               },
               "needs the state \"gemaInterruptor_anim1\""},
        Broken{"colour_set_three_groups", "InterruptorAzul",
               [](Roots r, eng::World& w) {
                 auto set = w.makeDetached("Colores");
                 for (const char* g : {"PortalesAzules", "PortalesRojos", "InterruptoresRojos"})
                   w.makeDetached(g)->setParent(set.get());
                 // The field takes a plain pointer, so the set is returned to keep it and its
                 // three groups alive during the check.
                 r[0]->child(0)->getBehaviour<InterruptorAzulController>()->_colores = set.get();
                 return set;
               },
               "a colour set needs four groups"},
        Broken{"level_switch_unwired", "scene:HazardLab",
               [](Roots r, eng::World&) {
                 // The bare prefab has no door group and still passes in "switch_intact", so the
                 // missing wiring is tested in a scene.
                 named(r, "Interruptor1/Boton")->getBehaviour<DoorSwitch>()->_puertas = nullptr;
                 return Made();
               },
               "_puertas must name the door group"},
        Broken{"level_without_top_catch_wall", "scene:HazardLab",
               [](Roots r, eng::World&) {
                 // The list of roots was filled at build time, so a detached wall does not join it
                 // and the walk no longer reaches it.
                 named(r, "MurosCaptura/Arriba")->setParent(nullptr);
                 return Made();
               },
               "none on the top"},
        Broken{"level_untagged_touch_area", "scene:HazardLab",
               [](Roots r, eng::World&) {
                 named(r, "Tirador/Despertar")->setTag("Untagged");
                 return Made();
               },
               "a touch area must carry a tag other than \"Untagged\""},
        Broken{"level_portal_without_collider", "scene:HazardLab",
               [](Roots r, eng::World&) {
                 // Only "Colores" is matched as a root; find() receives
                 // "PortalesRojos/PortalRojo1/Solido" whole.
                 named(r, "Colores/PortalesRojos/PortalRojo1/Solido")->setParent(nullptr);
                 return Made();
               },
               "needs its body Sprite, its BoxCollider"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

}  // namespace
