/*
 * Checks how the content reader opens versioned JSON, reads typed values out of it and writes it
 * back. A small two-version format with one migration drives the header tests, where an older
 * document is reshaped before its fields are looked up and a bad header throws. Single values go
 * through a table of rows, whose outcome is either the value read or the error message. Messages
 * are compared whole, so a change of wording in the reader has to be matched here.
 */
#include "engine/reader/document.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using eng::content::Document;
using eng::content::Error;
using eng::content::Node;
using eng::content::Value;

// The message of the error that `read` throws, or "" when it throws none.
template <class F>
std::string errorOf(F read) {
  try {
    read();
  } catch (const Error& e) {
    return e.message;
  }
  return "";
}

// Version 1 called the field "colour"; version 2 calls it "tint".
void renameColour(Node& top) {
  // Only the key text is replaced and the value stays in its place, so "red" is then found under
  // "tint".
  for (auto& key : top.keys)
    if (key == "colour") key = "tint";
}
// The one entry leads from version 1 to version 2, so the newest version is one more than the
// number of entries.
constexpr eng::content::Migration kMigrations[] = {renameColour};
constexpr eng::content::Format kTwoVersions{"starwisp-test", 2, kMigrations};

TEST(ContentDocument, AnOlderVersionIsMigratedToTheNewestShapeAtTheHeader) {
  const Document old = Document::open(
      "old.json", R"({"format": "starwisp-test", "version": 1, "colour": "red"})", kTwoVersions);
  // The version reported is the one written in the file, even though the root already has the
  // newest shape.
  EXPECT_EQ(old.version(), 1);
  EXPECT_EQ(old.root().get("tint").string(), "red");
  EXPECT_FALSE(old.root().has("colour"));

  const Document newest = Document::open(
      "new.json", R"({"format": "starwisp-test", "version": 2, "colour": "red"})", kTwoVersions);
  EXPECT_EQ(newest.version(), 2);
  EXPECT_TRUE(newest.root().has("colour")) << "a file of the newest version is read as it stands";

  EXPECT_EQ(
      errorOf([] { Document::open("f.json", R"({"format": "starwisp-test", "version": 3})", kTwoVersions); }),
      R"(f.json: field "version": this game reads versions 1 to 2, got 3)");
  EXPECT_EQ(errorOf([] { Document::open("f.json", R"({"format": "other", "version": 1})", kTwoVersions); }),
            R"(f.json: field "format": expected "starwisp-test", got "other")");
  EXPECT_EQ(errorOf([] { Document::open("f.json", "[]", kTwoVersions); }),
            "f.json: expected a JSON object at the top");
}

struct ExpectationCase {
  const char* name;
  const char* value;                  // the value of field "v"
  std::string (*read)(const Value&);  // reads it the way a loader does
  const char* expected;               // the message, or "= " and what it reads
};
// GoogleTest finds this overload by argument-dependent lookup and prints the row's name when a
// case fails, in place of the bytes of the struct.
void PrintTo(const ExpectationCase& row, std::ostream* out) { *out << row.name; }

std::string asInteger(const Value& v) { return std::to_string(v.integer(0, 10)); }
std::string asNumber(const Value& v) { return std::to_string(v.number()); }
std::string asBounded(const Value& v) { return std::to_string(v.number(0, 1)); }
// Three significant digits hide the rounding of an 8-bit channel: 0x80 is 128 / 255 = 0.50196,
// printed as 0.502.
std::string asColour(const Value& v) {
  const auto c = v.colour();
  char text[64];
  std::snprintf(text, sizeof text, "%.3g %.3g %.3g %.3g", c.r, c.g, c.b, c.a);
  return text;
}

class ContentExpectations : public testing::TestWithParam<ExpectationCase> {};

TEST_P(ContentExpectations, ReadOrNameTheFieldAndWhatWasFound) {
  const ExpectationCase& c = GetParam();
  // The row's value is pasted in as raw JSON, so a text value must bring its own quotes: 7 is a
  // number, "1" with its quotes is a string.
  const Document doc = Document::parse("f.json", std::string(R"({"v": )") + c.value + "}");
  const Value v = doc.root().in("/Thing").get("v");
  std::string outcome;
  try {
    // The "= " marks a value that was read, so a row that expects an error cannot pass by reading
    // something.
    outcome = "= " + c.read(v);
  } catch (const Error& e) {
    outcome = e.message;
  }
  EXPECT_EQ(outcome, c.expected);
}

// Several numbers sit where a conversion could go wrong unnoticed. 4294967297 is 2^32 + 1, which
// cut to 32 bits becomes 1 and would pass the range 0 to 10; -1e39 fits a double but lies beyond
// the float limit of about 3.4e38; 1.0 is refused as an integer because it is written with a
// fraction. The lambda at the end makes each row's name the test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ContentExpectations,
    testing::Values(
        ExpectationCase{"integer", "7", asInteger, "= 7"},
        ExpectationCase{"integer_above_range", "11", asInteger,
                        R"(f.json: /Thing, field "v": expected a whole number from 0 to 10, got 11)"},
        ExpectationCase{"integer_beyond_32_bits", "4294967297", asInteger,
                        R"(f.json: /Thing, field "v": expected a whole number from 0 to 10, got 4294967297)"},
        ExpectationCase{"integer_with_fraction", "1.0", asInteger,
                        R"(f.json: /Thing, field "v": expected a whole number, got 1.0)"},
        ExpectationCase{
            "number_beyond_float", "-1e39", asNumber,
            R"(f.json: /Thing, field "v": expected a number within the range of a float, got -1e39)"},
        ExpectationCase{"number_out_of_bounds", "1.5", asBounded,
                        R"(f.json: /Thing, field "v": expected a number from 0 to 1, got 1.5)"},
        ExpectationCase{"number_as_text", R"("1")", asNumber,
                        R"(f.json: /Thing, field "v": expected a number, got "1")"},
        ExpectationCase{"text_shown_escaped", R"("a\"b\nc")", asNumber,
                        R"(f.json: /Thing, field "v": expected a number, got "a\"b\u000ac")"},
        // One colour grammar for every kind of content.
        ExpectationCase{"colour_hex", R"("#FF000080")", asColour, "= 1 0 0 0.502"},
        ExpectationCase{"colour_hex_lower_case", R"("#ff0000")", asColour, "= 1 0 0 1"},
        ExpectationCase{"colour_name_any_case", R"("Yellow")", asColour, "= 1 1 0 1"},
        ExpectationCase{"colour_list", "[1, 0, 0, 0.5]", asColour, "= 1 0 0 0.5"},
        ExpectationCase{"colour_list_without_alpha", "[1, 0, 0]", asColour, "= 1 0 0 1"},
        ExpectationCase{
            "colour_short_hex", R"("#F00")", asColour,
            R"(f.json: /Thing, field "v": expected a colour "#RRGGBB", "#RRGGBBAA", a colour name or [r, g, b(, a)], got "#F00")"},
        ExpectationCase{
            "colour_bad_digit", R"("#GG0000")", asColour,
            R"(f.json: /Thing, field "v": expected a colour "#RRGGBB", "#RRGGBBAA", a colour name or [r, g, b(, a)], got "#GG0000")"},
        ExpectationCase{
            "colour_unknown_name", R"("chartreuse")", asColour,
            R"(f.json: /Thing, field "v": expected a colour "#RRGGBB", "#RRGGBBAA", a colour name or [r, g, b(, a)], got "chartreuse")"},
        ExpectationCase{
            "colour_two_channels", "[1, 0]", asColour,
            R"(f.json: /Thing, field "v": expected a colour "#RRGGBB", "#RRGGBBAA", a colour name or [r, g, b(, a)], got [1, 0])"},
        ExpectationCase{
            "colour_channel_as_text", R"(["1", 0, 0])", asColour,
            R"(f.json: /Thing, field "v": expected a colour "#RRGGBB", "#RRGGBBAA", a colour name or [r, g, b(, a)], got ["1", 0, 0])"}),
    [](const testing::TestParamInfo<ExpectationCase>& info) { return std::string(info.param.name); });

TEST(ContentDocument, WritesWhatItReadsBack) {
  // The awkward cases are the smallest 32-bit integer and a key with quotes in it, which write()
  // has to escape again for the second parse to succeed.
  const Document doc = Document::parse("p.json", R"({"b": 1, "a": -2147483648, "text \"quoted\"": 3})");
  const std::string text = eng::content::write(doc.root().node());
  const Document again = Document::parse("p.json", text);
  ASSERT_EQ(again.root().size(), 3u);
  EXPECT_EQ(again.root().get("a").integer(), -2147483648);
  EXPECT_EQ(again.root().get("text \"quoted\"").integer(), 3);
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
