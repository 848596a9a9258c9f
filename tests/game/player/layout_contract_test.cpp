// The object-layout contracts of the player, the stars and the double platform, as the scene
// checker runs them: intact prefabs pass, and each kind of broken layout is named.

#include "support/contract_expect.hpp"

#include "engine/anim/animator.hpp"
#include "engine/content/scene_file.hpp"
#include "engine/core/registry.hpp"
#include "game/player/gameplay_fixture.hpp"

#include <functional>
#include <memory>
#include <string>

namespace {

struct Broken {
  const char* name;
  const char* prefab;
  // Breaks the built prefab; returns any new object it made, which the test keeps alive.
  std::function<std::shared_ptr<eng::Object>(eng::Object& root, eng::World& w)> breakIt;
  const char* expected;  // part of a reported problem; empty: no problem at all
};
// GoogleTest finds this by argument-dependent lookup, so a failing row prints its name instead of
// the raw bytes of the struct.
void PrintTo(const Broken& row, std::ostream* out) { *out << row.name; }

// GameplayTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class LayoutContracts : public playtest::GameplayTest, public testing::WithParamInterface<Broken> {};

// Builds the prefab, breaks it if the row says so and checks the tree straight away. No frame runs
// in between, so the report describes the layout as the row left it.
TEST_P(LayoutContracts, NameWhatIsBroken) {
  const Broken& b = GetParam();
  eng::SceneFile file(world());
  std::string error;
  auto built = file.buildPrefab(b.prefab, error);
  ASSERT_TRUE(built.root) << error;
  // An intact row holds an empty std::function, which would throw if called, hence the test first.
  // The returned pointer has to live until checkTree is done, because the root may by then hang
  // under the object it owns.
  const std::shared_ptr<eng::Object> made = b.breakIt ? b.breakIt(*built.root, world()) : nullptr;
  eng::ContractReport report;
  report.checkTree(*built.root);
  testsupport::expectContractProblem(report, b.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Prefabs, LayoutContracts,
    testing::Values(Broken{"player_intact", "Player", {}, ""}, Broken{"star_intact", "Star", {}, ""},
                    Broken{"platform_intact", "PlataformaDoble", {}, ""},
                    Broken{"player_missing_effect", "Player",
                           [](eng::Object& r, eng::World&) {
                             // Children count from 0, so index 4 is the fifth and detaching it
                             // leaves four.
                             r.child(4)->setParent(nullptr);
                             return std::shared_ptr<eng::Object>();
                           },
                           "needs 5 children"},
                    Broken{"player_check_untagged", "Player",
                           [](eng::Object& r, eng::World&) {
                             r.child(1)->setTag("Untagged");
                             return std::shared_ptr<eng::Object>();
                           },
                           "must be tagged \"Player\""},
                    Broken{"face_without_happy_parameter", "Player",
                           [](eng::Object& r, eng::World&) {
                             // The animator stays and only its controller name changes, so the
                             // problem has to come from the parameters of the named controller,
                             // not from a missing component.
                             r.child(0)->getBehaviour<eng::Animator>()->controller = "EstrellaBrillo";
                             return std::shared_ptr<eng::Object>();
                           },
                           "needs the bool parameter \"nivelCompletado\""},
                    Broken{"star_outside_estrellas", "Star",
                           [](eng::Object& r, eng::World& w) {
                             // The intact star passes without being given a parent, so breaking
                             // this rule takes a parent with the wrong name. It is returned so
                             // that it outlives the lambda.
                             auto other = w.makeDetached("Otras");
                             r.setParent(other.get());
                             return other;
                           },
                           "direct child of the object named \"Estrellas\""},
                    Broken{"platform_one_plate", "PlataformaDoble",
                           [](eng::Object& r, eng::World&) {
                             r.child(1)->setParent(nullptr);
                             return std::shared_ptr<eng::Object>();
                           },
                           "needs its two plates"},
                    Broken{"contact_zone_too_high", "PlataformaDoble",
                           [](eng::Object& r, eng::World&) {
                             // The zone starts as a grandchild (root, child 0, its child 1) and
                             // moves directly under the root: one level down instead of two.
                             r.child(0)->child(1)->setParent(&r);
                             return std::shared_ptr<eng::Object>();
                           },
                           "two levels below"}),
    [](const testing::TestParamInfo<Broken>& info) { return std::string(info.param.name); });

}  // namespace
