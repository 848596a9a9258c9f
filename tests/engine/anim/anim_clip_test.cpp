/*
 * Checks how animation clips are parsed and sampled, and what the loader says about faulty clip
 * and controller files. Clip tests wrap a JSON body in the format header, parse it in memory and
 * query the result for sampled values, lengths or clip times. Mistake tests run tables of bad
 * input, where a load must return null and its error must contain the expected text. Controllers
 * are loaded by folder and name, so their test first writes JSON files into a temporary folder,
 * including the clips that some of the controllers refer to.
 */
#include "engine/anim/anim_clip.hpp"

#include "anim_probe.hpp"
#include "support/test_world.hpp"

#include "engine/anim/anim_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using eng::AnimClip;
using eng::AnimFile;

// Takes the fields that follow the version, without the outer braces. A failed parse is recorded
// with its message, but the null pointer is still returned, so callers assert on the result before
// using it.
std::shared_ptr<const AnimClip> parse(const std::string& body) {
  std::string error;
  auto clip = AnimFile::parseClip("anims/t.json",
                                  R"({"format": "starwisp-clip", "version": 1, )" + body + "}", error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// The five tracks cover linear numbers with a jump, stepped numbers, a colour, a two-channel
// position and a boolean. The first two share a property, so rows pick a track by its index in the
// list and not by name.
TEST(AnimClip, TracksSampleTheirKeysAtAndBetweenKeyTimes) {
  auto clip = parse(R"("tracks": [
      {"property": "AnimProbe.amount", "keys": [[0.1, 0.1], [0.5, 1], [0.5, 3], [1.0, 0.7]]},
      {"property": "AnimProbe.amount", "interpolation": "step", "keys": [[0, 5], [0.3, 6], [0.6, 7]]},
      {"property": "AnimProbe.color", "keys": [[0, "#000000"], [1, "#FF000080"]]},
      {"property": "localPosition", "keys": [[0, [0, 0]], [1, [4, -2]]]},
      {"property": "active", "keys": [[0, true], [0.5, false]]}])");
  ASSERT_TRUE(clip);
  // The body gives no "length", so it comes from the keys: the tracks end at 1.0, 0.6, 1, 1 and
  // 0.5 s, and the latest of these counts.
  EXPECT_FLOAT_EQ(clip->length, 1.0f) << "the last key's time";
  // Channels left out of a row's braces are zero, and the loop below compares only as many as the
  // track has, so a one-channel row needs just one value.
  struct Row {
    std::size_t track;
    float time;
    std::array<float, 4> want;
  };
  // At 0.75 s track 0 is halfway from the later key at 0.5 to the one at 1.0: 3 + (0.7 - 3) * 0.5
  // = 1.85. In track 2 the first key has no alpha digits and counts as opaque, while 80 in hex is
  // 128 of 255, so halfway the alpha is about 0.751.
  const Row rows[] = {
      {0, 0.0f, {0.1f}},    // before the first key: the first key's value
      {0, 0.1f, {0.1f}},    //
      {0, 0.3f, {0.55f}},   // halfway between 0.1 and 1
      {0, 0.5f, {3.0f}},    // two keys at one time: a jump, the later wins from there on
      {0, 0.75f, {1.85f}},  //
      {0, 1.0f, {0.7f}},    // the last key, exactly
      {0, 7.0f, {0.7f}},    // and after it
      {1, 0.29f, {5.0f}},   // stepped: holds until the next key
      {1, 0.3f, {6.0f}},    //
      {1, 0.9f, {7.0f}},    //
      {2, 0.5f, {0.5f, 0, 0, 1.0f - 0.5f * (1.0f - 128.0f / 255.0f)}},
      {2, 1.0f, {1.0f, 0, 0, 128.0f / 255.0f}},
      {3, 0.25f, {1.0f, -0.5f}},  // [x, y] keys only x and y
      {4, 0.49f, {1.0f}},         // active is always stepped
      {4, 0.5f, {0.0f}},
  };
  for (const Row& r : rows) {
    const auto got = clip->tracks[r.track].sample(r.time);
    for (int i = 0; i < clip->tracks[r.track].count; ++i)
      EXPECT_NEAR(got[static_cast<std::size_t>(i)], r.want[static_cast<std::size_t>(i)], 1e-6)
          << "track " << r.track << " at " << r.time << ", channel " << i;
  }
  // The number of channels follows what the keys give: two for [x, y] on a position, and four for
  // a colour even though its first key spells out only red, green and blue.
  EXPECT_EQ(clip->tracks[3].count, 2);
  EXPECT_EQ(clip->tracks[2].count, 4);
}

TEST(AnimClip, ALinearTrackReachesEachKeyExactly) {
  // Values that a + (b - a) * u would miss by a rounding step.
  auto clip =
      parse(R"("tracks": [{"property": "AnimProbe.color.a", "keys": [[0, 0.1], [0.37, 1], [0.9, 0.3]]}])");
  ASSERT_TRUE(clip);
  // Compared with exact equality, since a tolerance would hide the very rounding step this test is
  // about. The middle key ends one segment and starts the next.
  EXPECT_EQ(clip->tracks[0].sample(0.37f)[0], 1.0f);
  EXPECT_EQ(clip->tracks[0].sample(0.9f)[0], 0.3f);
  EXPECT_EQ(clip->tracks[0].sample(0.0f)[0], 0.1f);
}

TEST(AnimClip, ClipTimeWrapsWhenLoopingAndStopsAtTheLengthOtherwise) {
  auto once = parse(R"("length": 2, "tracks": [])");
  // A clip may leave out "tracks" altogether; the looping one needs only its length, which the
  // wrapping divides by.
  auto looped = parse(R"("length": 2, "loop": true)");
  ASSERT_TRUE(once && looped);
  // Past the end, 5 s is held at the length of 2, while the looping clip has gone round twice and
  // stands at 5 - 2 * 2 = 1. A time still inside the length, such as 1.5, comes back as it is.
  EXPECT_FLOAT_EQ(once->clipTime(5.0f), 2.0f);
  EXPECT_FLOAT_EQ(looped->clipTime(5.0f), 1.0f);
  EXPECT_FLOAT_EQ(looped->clipTime(1.5f), 1.5f);
}

// Tracks, keys and events are counted from 1 in the messages, unlike the indices used for sampling
// above.
TEST(AnimFile, ClipMistakesNameTheTrackTheKeyAndWhatWasExpected) {
  struct Case {
    std::string body;
    std::string message;
  };
  // Each message is only a part of the error to look for, so most rows leave out the file name.
  // Column 96 in the overflow row is the last character of 1e999, counted with the 42 characters
  // of header put before the body; changing that header or the row's spacing moves it. 1e39 is a
  // valid double but too large for a float, and 4294967297 is 2^32 + 1, which would wrap to 1 in
  // 32 bits.
  const Case cases[] = {
      {R"("tracks": [{"property": "Imaje.color.a", "keys": [[0, 1]]}])",
       "anims/t.json: track 1 \"Imaje.color.a\": unknown component type \"Imaje\""},
      {R"("tracks": [{"property": "AnimProbe.colour.a", "keys": [[0, 1]]}])",
       "track 1 \"AnimProbe.colour.a\": component AnimProbe has no field \"colour\""},
      {R"("tracks": [{"property": "AnimProbe.color.w", "keys": [[0, 1]]}])",
       "has no channel \"w\" (expected .r, .g"},
      {R"("tracks": [{"property": "AnimProbe.offset.z", "keys": [[0, 1]]}])",
       "has no channel \"z\" (expected .x or .y)"},
      {R"("tracks": [{"property": "AnimProbe.amount.x", "keys": [[0, 1]]}])",
       "is a number and has no channel \"x\""},
      {R"("tracks": [{"property": "AnimProbe.label", "keys": [[0, 1]]}])",
       "is a string, which cannot be animated"},
      {R"("tracks": [{"property": "scale", "keys": [[0, 1]]}])", "track 1 \"scale\": expected \"active\""},
      {R"("tracks": [{"property": "rotation", "keys": [[0, 1]]}, {"property": "rotation", "keys": [[0, 1], [0.5, "x"]]}])",
       "track 2 \"rotation\", key 2: expected a number, got \"x\""},
      {R"("tracks": [{"property": "rotation", "keys": [[0.5, 1], [0.2, 2]]}])",
       "track 1 \"rotation\", key 2: time 0.2 comes before the previous key's"},
      {R"("tracks": [{"property": "rotation", "keys": [[-1, 1]]}])",
       "key 1, time: expected seconds from 0, got -1"},
      {R"("tracks": [{"property": "rotation", "keys": [0, 1]}])", "key 1: expected [time, value], got 0"},
      {R"("tracks": [{"property": "rotation", "keys": []}])",
       "field \"keys\": expected a list of [time, value]"},
      {R"("tracks": [{"property": "active", "keys": [[0, 0.5]]}])", "key 1: expected true or false, got 0.5"},
      {R"("tracks": [{"property": "AnimProbe.count", "keys": [[0, 1.5]]}])",
       "key 1: expected a whole number"},
      {R"("tracks": [{"property": "AnimProbe.color", "keys": [[0, "#12345"]]}])",
       "expected a colour \"#RRGGBB\""},
      {R"("tracks": [{"property": "localScale", "keys": [[0, [1, 1]], [1, [1, 1, 1]]]}])",
       "key 2: every key of the track must give the same channels (2 values)"},
      {R"("tracks": [{"property": "AnimProbe.offset", "keys": [[0, [1, 1, 1]]]}])",
       "expected [x, y], got [1, 1, 1]"},
      {R"("tracks": [{"property": "rotation", "interpolation": "smooth", "keys": [[0, 1]]}])",
       "field \"interpolation\": expected \"linear\" or \"step\""},
      {R"("tracks": [{"property": "rotation", "keys": [[0, 1]], "ease": 1}])", "unknown field \"ease\""},
      {R"("length": 0.2, "tracks": [{"property": "rotation", "keys": [[0.5, 1]]}])",
       "field \"length\": 0.2 s ends before the last key or event"},
      {R"("loop": true)", "a looping clip needs a length above 0"},
      {R"("events": [{"time": 0.1}])", "event 1: field \"method\": expected a method name"},
      {R"("events": [{"time": 0.1, "method": "Go", "arg": [1]}])",
       "event 1, field \"arg\": expected a boolean"},
      // Numbers beyond what the file's values can hold are named, never wrapped or thrown.
      {R"("tracks": [{"property": "rotation", "keys": [[0, 1e999]]}])",
       "anims/t.json: malformed JSON at line 1, column 96: number overflow parsing '1e999'"},
      {R"("tracks": [{"property": "rotation", "keys": [[1e39, 1]]}])",
       "key 1, time: expected a number within the range of a float, got 1e39"},
      {R"("events": [{"time": 0.1, "method": "Go", "arg": 4294967297}])",
       "event 1, field \"arg\": expected a whole number from -2147483648 to 2147483647, got 4294967297"},
      {R"("tracks": [{"property": "AnimProbe.count", "keys": [[0, 4294967297]]}])",
       "key 1: expected a whole number from -2147483648 to 2147483647, got 4294967297"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by one case cannot satisfy the next.
    std::string error;
    EXPECT_EQ(AnimFile::parseClip("anims/t.json",
                                  R"({"format": "starwisp-clip", "version": 1, )" + c.body + "}", error),
              nullptr)
        << c.body;
    EXPECT_NE(error.find(c.message), std::string::npos) << "for " << c.body << "\n got: " << error;
  }
}

// The same null-and-message check for controllers, which also covers clips named by a state, clips
// written inside a state, and the match between a condition and its parameter's type.
TEST(AnimFile, ControllerMistakesNameTheStateTheTransitionAndTheCondition) {
  testsupport::TempFolder dir;
  auto write = [&](const std::string& name, const std::string& text) {
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a load reads it. Writing a name again replaces the earlier text.
    std::ofstream(dir.path() + "/" + name + ".json") << text;
  };
  // Left open on purpose: each case adds its remaining fields and the closing brace.
  const std::string head = R"({"format": "starwisp-animator", "version": 1, )";
  const std::string states = R"("states": [{"name": "A"}, {"name": "B"}])";
  // One parameter of each type, for the condition cases. The text ends in a comma, so it has to
  // stand before the states.
  const std::string params = R"("parameters": [{"name": "b", "type": "bool"}, {"name": "n", "type": "int"},
                                               {"name": "f", "type": "float"}, {"name": "t", "type": "trigger"}], )";
  // Two clip files that exist but must be refused: this one has a string where a rotation needs a
  // number, and the next is really a controller.
  write(
      "Clip",
      R"({"format": "starwisp-clip", "version": 1, "tracks": [{"property": "rotation", "keys": [[0, "x"]]}]})");
  write("NotAClip", head + states + "}");
  struct Case {
    std::string text;
    std::string message;
  };
  // A fault in a clip file is reported under that file's name, as with Clip.json, while one in a
  // clip written inside a state is reported under C.json with the state's name in front. The
  // comparisons allowed depend on the type: a bool takes only "equals", a float only "greater" or
  // "less", a trigger none, and an int takes one comparison at a time.
  const Case cases[] = {
      {R"({"format": "starwisp-clip", "version": 1})",
       "C.json: field \"format\": expected \"starwisp-animator\""},
      {head + R"("states": []})", "C.json: field \"states\": expected a list of states"},
      {head + R"("states": [{"name": "A"}, {"name": "A"}]})", "state \"A\": declared twice"},
      {head + R"("states": [{"name": "A", "clip": "Missing"}]})", "Missing.json does not exist"},
      {head + R"("states": [{"name": "A", "clip": "Clip"}]})",
       "Clip.json: track 1 \"rotation\", key 1: expected a number"},
      {head + R"("states": [{"name": "A", "clip": "NotAClip"}]})",
       "NotAClip.json: field \"format\": expected \"starwisp-clip\""},
      {head +
           R"("states": [{"name": "A", "clip": {"tracks": [{"property": "rotation", "keys": [[0, true]]}]}}]})",
       "C.json: state \"A\", clip, track 1 \"rotation\", key 1: expected a number, got true"},
      {head + states + R"(, "default": "C"})", "field \"default\": no state \"C\""},
      {head + R"("parameters": [{"name": "p", "type": "string"}], )" + states + "}",
       "parameter \"p\", field \"type\": expected \"bool\""},
      {head + R"("parameters": [{"name": "p", "type": "int", "default": true}], )" + states + "}",
       "parameter \"p\", field \"default\": expected a whole number, got true"},
      {head + states + R"(, "transitions": [{"from": "A", "to": "C", "afterClipEnd": true}]})",
       "transition 1, field \"to\": no state \"C\""},
      {head + states + R"(, "transitions": [{"from": "Z", "to": "A", "afterClipEnd": true}]})",
       "transition 1, field \"from\": no state \"Z\""},
      {head + states + R"(, "transitions": [{"from": "A", "to": "B"}]})",
       "transition 1: no conditions and no"},
      {head + params + states +
           R"(, "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "x", "equals": 1}]}]})",
       "transition 1, condition 1: no parameter \"x\""},
      {head + params + states +
           R"(, "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "b", "greater": 1}]}]})",
       "condition 1: bool \"b\": expected \"equals\": true or false"},
      {head + params + states +
           R"(, "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "n", "equals": 1.5}]}]})",
       "int \"n\": expected a whole number"},
      {head + params + states +
           R"(, "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "n", "equals": 4294967297}]}]})",
       "condition 1, field \"equals\": expected a whole number from -2147483648 to 2147483647, got "
       "4294967297"},
      {head + R"("parameters": [{"name": "p", "type": "int", "default": -4294967297}], )" + states + "}",
       "parameter \"p\", field \"default\": expected a whole number from -2147483648 to 2147483647"},
      {head + params + states +
           R"(, "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "f", "equals": 1}]}]})",
       "float \"f\": expected \"greater\" or \"less\""},
      {head + params + states +
           R"(, "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "t", "equals": true}]}]})",
       "trigger \"t\" takes no comparison"},
      {head + params + states +
           R"(, "transitions": [{"from": "A", "to": "B", "when": [{"parameter": "n", "equals": 1, "less": 2}]}]})",
       "expected one of \"equals\""},
  };
  for (const Case& c : cases) {
    // Every case reuses the name C, so the file must be rewritten before each load.
    write("C", c.text);
    std::string error;
    EXPECT_EQ(AnimFile::loadController(dir.path(), "C", error), nullptr) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << "for " << c.text << "\n got: " << error;
  }
  std::string error;
  // The name is given without its extension, and the message shows the file that was looked for.
  EXPECT_EQ(AnimFile::loadController(dir.path(), "Nope", error), nullptr);
  EXPECT_NE(error.find("Nope.json does not exist"), std::string::npos) << error;
  // A name that steps out of the folder is turned down for its form, with a different message from
  // that of a missing file.
  EXPECT_EQ(AnimFile::loadController(dir.path(), "../C", error), nullptr);
  EXPECT_NE(error.find("not a file name"), std::string::npos) << error;
}

}  // namespace
