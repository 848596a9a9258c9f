// The layout contracts of the moving-scenery prefabs, as the scene checker runs them: every intact
// prefab passes, each broken layout is named, and a scene with blinking blocks but no stopwatch is
// warned about.

#include "support/contract_expect.hpp"

#include "engine/content/scene_file.hpp"
#include "engine/core/registry.hpp"
#include "game/platforms/CircularMovement.hpp"
#include "game/platforms/PlataformaGiratoria1Controller.hpp"
#include "game/platforms/PlataformaRecorridoMovibleController.hpp"
#include "game/platforms/VientoAnimacion.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A namespace of its own: batched with the other layout contract tests, the rows keep their names.
namespace scenery_contracts {

// Each row becomes one test: the prefab is built fresh, breakIt damages the built tree, and
// expected is looked for among the problems reported. Adding a contract case only takes another
// row.
struct Broken {
  const char* name;
  const char* prefab;
  std::function<void(eng::Object& root)> breakIt;  // null: the intact prefab
  const char* expected;                            // part of a reported problem; empty: none at all
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Broken; without it a failing row would be printed as raw bytes.
void PrintTo(const Broken& row, std::ostream* out) { *out << row.name; }

// Detached objects are kept alive until the end of the test.
std::vector<std::shared_ptr<eng::Object>> kept;
// The shared reference is stored before the parent lets go, so the object outlives the
// unparenting. Later siblings then move down one index, which the loops in the table depend on.
void detach(eng::Object* o) {
  kept.push_back(o->shared_from_this());
  o->setParent(nullptr);
}

class SceneryContracts : public playtest::GameplayTest, public testing::WithParamInterface<Broken> {
 protected:
  // The list is a global, so without this the detached objects would outlive the fixture's world,
  // which is destroyed after TearDown.
  void TearDown() override { kept.clear(); }
};

// The damage is done between building and checking, and no frame runs in between, so the report
// judges the layout itself and not what the behaviours make of it.
TEST_P(SceneryContracts, NameWhatIsBroken) {
  const Broken& b = GetParam();
  eng::SceneFile file(world());
  std::string error;
  auto built = file.buildPrefab(b.prefab, error);
  ASSERT_TRUE(built.root) << error;
  if (b.breakIt) b.breakIt(*built.root);
  eng::ContractReport report;
  report.checkTree(*built.root);
  testsupport::expectContractProblem(report, b.expected);
}

// The prefab's name doubles as the test's name, so it may hold only letters, digits and
// underscores. The empty function skips the damage step and the empty text asks for a report with
// no problem.
Broken intact(const char* prefab) { return {prefab, prefab, {}, ""}; }

// Child indexes count from 0 while the messages count from 1: child(1)->child(1) takes a plate
// from the second holder, reported as pair 2. The emptying loops end because each detach lowers
// childCount; detaching child(1) keeps the first child, detaching child(0) down to one keeps the
// last. Row names must be unique, as the lambda at the end turns them into test names.
INSTANTIATE_TEST_SUITE_P(
    Prefabs, SceneryContracts,
    testing::Values(
        intact("PlataformaDobleX2"), intact("PlataformaDobleX3"), intact("PlataformaRecorrido"),
        intact("PlataformaRecorridoGrupo"), intact("PlataformaGiratoria"), intact("PlataformaRotatoria"),
        intact("Rotacion"), intact("Orbitador"), intact("BloquesParpadeo"), intact("BloquesAlternos"),
        intact("Viento"),
        Broken{"row_missing_pair", "PlataformaDobleX3", [](eng::Object& r) { detach(r.child(2)); },
               "needs the holders of its 3 plate pairs"},
        Broken{"pair_missing_plate", "PlataformaDobleX2",
               [](eng::Object& r) { detach(r.child(1)->child(1)); },
               "the holder of pair 2 of PlataformaDobleMovibleX2 needs plate A and plate B"},
        Broken{"row_contact_two_levels_up", "PlataformaDobleX3",
               [](eng::Object& r) { r.child(0)->child(0)->child(1)->setParent(r.child(0)); },
               "three levels below a PlataformaDobleMovibleX3"},
        Broken{"path_without_holder", "PlataformaRecorrido", [](eng::Object& r) { detach(r.child(1)); },
               "needs its waypoint holder as child 1"},
        Broken{"path_empty_holder", "PlataformaRecorrido",
               [](eng::Object& r) {
                 while (r.child(1)->childCount() > 0) detach(r.child(1)->child(0));
               },
               "needs at least one waypoint"},
        Broken{"loop_never_moves", "PlataformaRecorrido",
               [](eng::Object& r) { r.getBehaviour<PlataformaRecorridoMovibleController>()->mover = false; },
               "never moves"},
        Broken{"group_child_without_platform", "PlataformaRecorridoGrupo",
               [](eng::Object& r) { r.child(0)->child(1)->setParent(&r); },
               "every child of PlataformaRecorridoMultipleGestor must carry"},
        Broken{"quarter_turn_bad_direction", "PlataformaGiratoria",
               [](eng::Object& r) { r.getBehaviour<PlataformaGiratoria1Controller>()->direccion = 2; },
               "direccion must be 0 (clockwise) or 1"},
        Broken{"orbiter_without_center", "Orbitador",
               [](eng::Object& r) { r.child(2)->getBehaviour<CircularMovement>()->center = {}; },
               "needs its center set"},
        Broken{"blinking_without_group", "BloquesParpadeo",
               [](eng::Object& r) {
                 while (r.childCount() > 0) detach(r.child(0));
               },
               "needs its block group as child 0"},
        Broken{"alternating_one_group", "BloquesAlternos",
               [](eng::Object& r) {
                 while (r.childCount() > 1) detach(r.child(1));
               },
               "needs its two block groups"},
        Broken{"wind_without_effector", "Viento",
               [](eng::Object& r) { r.child(0)->addComponent(std::make_shared<VientoAnimacion>()); },
               "needs an AreaEffector"},
        Broken{"wind_without_marker", "Viento",
               [](eng::Object& r) {
                 while (r.childCount() > 1) detach(r.child(0));
               },
               "at least one marker and the light bar"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

// A scene with blinking blocks is warned about when it holds no stopwatch, and only then.
using SceneWarning = playtest::GameplayTest;

TEST_F(SceneWarning, BlinkingBlocksWithoutAStopwatchAreWarnedAbout) {
  eng::SceneFile file(world());
  std::string error;
  for (const bool withHud : {false, true}) {
    SCOPED_TRACE(withHud);
    // Both prefabs are built in both passes, so the stopwatch exists in the world either way and
    // only the list of roots given to the report differs.
    auto blocks = file.buildPrefab("BloquesParpadeo", error);
    auto hud = file.buildPrefab("CanvasHud", error);
    ASSERT_TRUE(blocks.root && hud.root) << error;
    std::vector<const eng::Object*> roots{blocks.root};
    if (withHud) roots.push_back(hud.root);
    // The roots tell the report what the scene holds, while checkTree below walks the blocks
    // alone; the stopwatch is therefore looked for beyond the tree being checked.
    eng::ContractReport report(roots);
    report.checkTree(*blocks.root);
    EXPECT_TRUE(report.problems().empty());
    // This stops the test on a wrong count, so reading warnings()[0] below is in range.
    ASSERT_EQ(report.warnings().size(), withHud ? 0u : 1u);
    if (!withHud) {
      EXPECT_NE(report.warnings()[0].find("no TiempoLevelController"), std::string::npos);
    }
  }
}

}  // namespace scenery_contracts
