/*
 * Loads scenes from JSON and checks both outcomes. The first test loads a good scene and compares
 * the objects, fields and references it made with the values expected. The second runs once for
 * each row of a table of faulty scenes: it writes a small content folder, loads a good scene, then
 * asks for the faulty one and expects the good scene to stay, with exactly one short error that
 * names the file and the fault. A new kind of fault needs only a new row, plus a prefab file if
 * the scene refers to one.
 */
#include "engine/content/scene_file.hpp"

#include "support/probe.hpp"
#include "support/test_world.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using testsupport::Probe;
using testsupport::TestWorld;

// The expected values mirror the CoreContent scene, so the two have to change together. The ASSERT
// lines guard the pointers and the list size that the lines after them rely on.
TEST(SceneFile, SetsEveryKindOfFieldAndResolvesReferences) {
  TestWorld t;
  ASSERT_TRUE(t.world->loadSceneNow("CoreContent"));
  eng::Object* holder = t.world->findByName("Holder");
  ASSERT_NE(holder, nullptr);
  EXPECT_NEAR(holder->position().y, 2, 1e-6);
  EXPECT_NEAR(holder->rotation(), 90, 1e-6);
  EXPECT_NEAR(holder->localScale().x, 2, 1e-6);
  EXPECT_NEAR(holder->localScale().z, 1, 1e-6) << "an [x, y] scale keeps z at 1";

  const Probe* p = holder->getBehaviour<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->number, 7);
  EXPECT_FLOAT_EQ(p->amount, 2.5f);
  EXPECT_EQ(p->words, "hola");
  EXPECT_EQ(p->where, (eng::Vec3{1, 2, 3}));
  EXPECT_FLOAT_EQ(p->tint.r, 1);
  EXPECT_FLOAT_EQ(p->tint.g, 0);
  // A colour channel is one byte in content, so an alpha of 80 in hexadecimal is 128 / 255, about
  // 0.502.
  EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
  // Content gives a choice by its name, while the field holds a number.
  EXPECT_EQ(p->mode, 1);
  EXPECT_EQ(p->target.get(), t.world->findByName("Child"));
  ASSERT_EQ(p->targets.size(), 3u);
  EXPECT_EQ(p->targets[0].get(), t.world->findByName("Other"));
  EXPECT_EQ(p->targets[1].get(), holder);
  // An empty entry keeps its place in the list as a null reference, which is why the size above is
  // 3.
  EXPECT_EQ(p->targets[2].get(), nullptr);
  EXPECT_EQ(p->shot.prefab, "CoreProbe");
  EXPECT_EQ(p->copyOf.object.get(), t.world->findByName("Other"));

  eng::Object* instance = t.world->findByName("Probe2");
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->tag(), "Probe");
  EXPECT_EQ(instance->getBehaviour<Probe>()->number, 42);
  EXPECT_EQ(instance->getBehaviour<Probe>()->target.get(), instance->find("Eye"))
      << "a prefab's own references point inside the instance";
}

// One row of the table. The name becomes part of the test's name, so it has to be unique and made
// of letters, digits and underscores.
struct BrokenCase {
  const char* name;
  // Owns its text, because some rows build their JSON at run time; the other two members point at
  // literals.
  std::string json;
  const char* expected;  // a fragment of the one error
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
// contents, which run to 200,000 brackets in one row.
void PrintTo(const BrokenCase& row, std::ostream* out) { *out << row.name; }

// A scene whose first object holds `levels` levels of children.
std::string nestedChildren(int levels) {
  std::string s = R"({"format": "starwisp-scene", "version": 1, "objects": [)";
  // Each level opens an object and a list, so it costs two levels of JSON nesting. With 65 levels
  // the JSON is 133 deep, root, "objects" list and leaf included: below the parser's limit of 256,
  // so the limit of 64 on children is what gets reported. With 10000 levels the JSON limit is met
  // first. The two rows that use this function depend on that difference.
  for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
  s += R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}

// A count of zero gives an empty string.
std::string repeated(const std::string& part, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += part;
  return s;
}

// A scene whose "objects" holds a list nested `levels` deep.
std::string nestedLists(int levels) {
  // The text before the first bracket is 54 characters long and the root object is nesting level
  // 1, so the 256th bracket, at column 54 + 256 = 310, opens level 257. The row that expects
  // column 310 relies on this exact spacing.
  return R"({"format": "starwisp-scene", "version": 1, "objects": )" + std::string(levels, '[') +
         std::string(levels, ']') + "}";
}

// Stops just before the value of "objects"; whoever uses it adds the list and the closing brace.
constexpr const char* kHead = R"({"format": "starwisp-scene", "version": 1, "objects": )";

class BrokenContent : public testing::TestWithParam<BrokenCase> {};

// Runs once per row, each time with its own folder and world, so no row sees another's files or
// errors.
TEST_P(BrokenContent, GivesOneClearErrorAndKeepsTheCurrentScene) {
  const BrokenCase& c = GetParam();
  testsupport::TempFolder content;
  std::filesystem::create_directories(content.path() + "/scenes");
  std::filesystem::create_directories(content.path() + "/prefabs");
  // The scene that has to survive: its one object, Alive, shows later that the failed load took
  // nothing away.
  std::ofstream(content.path() + "/scenes/Good.json") << kHead << R"([{"name": "Alive"}]})";
  // Has a child named Part, so that the row overriding a child "Nope" fails over the name and not
  // for want of children.
  std::ofstream(content.path() + "/prefabs/Thing.json")
      << R"({"format": "starwisp-prefab", "version": 1, "object": {"name": "Thing", "children": [{"name": "Part"}]}})";
  // Malformed on purpose, since 1e999 is too large for a double. It lies in the folder for every
  // row, yet only the row whose scene uses this prefab may report it; elsewhere it would be a
  // second error.
  std::ofstream(content.path() + "/prefabs/Overflow.json")
      << R"({"format": "starwisp-prefab", "version": 1, "object": {"name": "O", "position": [1e999, 0]}})";
  std::ofstream(content.path() + "/scenes/Broken.json") << c.json;

  TestWorld t(content.path());
  t.log.expectError("Broken.json");
  ASSERT_TRUE(t.world->loadSceneNow("Good"));
  // Goes through loadScene() and a frame, unlike the direct load above, so the failure happens
  // while the world is running.
  t.world->loadScene("Broken");
  t.frames(1);
  EXPECT_EQ(t.world->sceneName(), "Good");
  EXPECT_NE(t.world->findByName("Alive"), nullptr);
  // Exactly one: a fault must not set off further messages. The ASSERT also guards the access to
  // the first entry.
  ASSERT_EQ(t.log.errors().size(), 1u) << c.name;
  const std::string& e = t.log.errors()[0];
  EXPECT_NE(e.find("scenes/Broken.json"), std::string::npos) << e;
  EXPECT_NE(e.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << e;
  // The temporary folder's path is taken out first, because its length differs between machines
  // and would count against the 400 characters.
  EXPECT_LT(content.withoutPath(e).size(), 400u) << "a message shows a short excerpt of what it found: " << e;
}

// Some rows hang on exact numbers. 4294967297 is 2^32 + 1, which cut to 32 bits would become 1, a
// valid version; 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds;
// 1e300 fits a double but not a float. Line and column numbers in expected messages count the raw
// strings' own line breaks and indentation: in number_beyond_double, 13 spaces and 27 characters
// come before 1e999, which therefore ends at column 45. Reindenting that row changes its message.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    testing::Values(
        BrokenCase{"malformed", R"({"format": "starwisp-scene", "version": 1, "objects": [)",
                   "malformed JSON"},
        BrokenCase{"no_format", R"({"version": 1, "objects": []})", "field \"format\""},
        BrokenCase{"future_version", R"({"format": "starwisp-scene", "version": 9, "objects": []})",
                   "versions 1 to 1, got 9"},
        BrokenCase{"unknown_component", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
                   "/A/B: unknown component type \"Nope\""},
        BrokenCase{"unknown_field", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "nmber": 1}]}]})",
                   "/A, component Probe: unknown field \"nmber\""},
        BrokenCase{"wrong_type", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "Star3", "components": [{"type": "Probe", "amount": "big"}]}]})",
                   "/Star3, component Probe, field \"amount\": expected a number, got \"big\""},
        BrokenCase{"fraction_for_int", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "number": 1.5}]}]})",
                   "field \"number\": expected a whole number"},
        BrokenCase{"bad_colour", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "tint": "#GG0000"}]}]})",
                   "field \"tint\": expected a colour"},
        BrokenCase{"unknown_choice", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "mode": "Medium"}]}]})",
                   "field \"mode\""},
        BrokenCase{"dangling_reference", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "target": "A/Ghost"}]}]})",
                   "/A, component Probe, field \"target\": no object \"A/Ghost\" in this file"},
        BrokenCase{"missing_prefab", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"prefab": "Nothing"}]})",
                   "prefab \"Nothing\": no file"},
        BrokenCase{"prefab_template_missing", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "shot": "../scenes/Good"}]}]})",
                   "field \"shot\": no prefab"},
        BrokenCase{"bad_override_child", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"prefab": "Thing", "overrides": {"Nope": {}}}]})",
                   "no child \"Nope\" in the prefab"},
        BrokenCase{"no_name", R"({"format": "starwisp-scene", "version": 1, "objects": [{"tag": "x"}]})",
                   "an object needs a \"name\""},
        BrokenCase{"bad_position", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "position": [1]}]})",
                   "/A, field \"position\": expected [x, y] or [x, y, z]"},
        BrokenCase{"unknown_key", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "colour": 1}]})",
                   "/A: unknown field \"colour\""},
        // Hostile input: each gives the usual message, never an exception, a wrapped number or a
        // stack overflow.
        BrokenCase{"number_beyond_double", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "position": [1e999, 0]}]})",
                   "malformed JSON at line 2, column 45: number overflow parsing '1e999'"},
        BrokenCase{"number_beyond_double_in_prefab",
                   R"({"format": "starwisp-scene", "version": 1, "objects": [{"prefab": "Overflow"}]})",
                   "prefabs/Overflow.json: malformed JSON at line 1, column"},
        BrokenCase{"number_beyond_float", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "amount": 1e300}]}]})",
                   "field \"amount\": expected a number within the range of a float, got 1e300"},
        BrokenCase{"version_beyond_32_bits",
                   R"({"format": "starwisp-scene", "version": 4294967297, "objects": []})",
                   "field \"version\": this game reads versions 1 to 1, got 4294967297"},
        BrokenCase{
            "int_field_beyond_32_bits", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "number": 4294967297}]}]})",
            "field \"number\": expected a whole number from -2147483648 to 2147483647, got 4294967297"},
        BrokenCase{"integer_beyond_64_bits", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "components": [{"type": "Probe", "number": 18446744073709551616}]}]})",
                   "field \"number\": expected a whole number"},
        BrokenCase{"key_twice", R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "name": "B"}]})",
                   "the key \"name\" is given twice in one object"},
        BrokenCase{"name_too_long",
                   R"({"format": "starwisp-scene", "version": 1, "objects": [{"name": ")" +
                       std::string(300, 'x') + R"("}]})",
                   "/, field \"name\": an object name of 300 characters; at most 256"},
        BrokenCase{"children_too_deep", nestedChildren(65), "children nested more than 64 levels deep"},
        BrokenCase{"children_10000_deep", nestedChildren(10000), "nested deeper than 256 levels"},
        BrokenCase{"lists_100000_deep", nestedLists(100000),
                   "line 1, column 310: nested deeper than 256 levels"},
        BrokenCase{"long_value_shown_short",
                   R"({"format": "starwisp-scene", "version": 1, "objects": [
             {"name": "A", "tag": [1)" +
                       repeated(", 1", 1000) + "]}]}",
                   "field \"tag\": expected a string, got [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, ..."}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

}  // namespace
