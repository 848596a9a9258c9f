/*
 * Checks how marked-up text turns into coloured runs, when a text parses its markup again, and
 * what of it reaches the draw list. `describe` flattens a run list into one string, so each
 * expectation is a plain string comparison. The parser is first called directly with a table of
 * inputs; then a `Text` is driven by hand, with `runs()` standing in for a draw, and last a loaded
 * scene is drawn through its world.
 */
#include "engine/ui/text.hpp"

#include "tests/engine/ui/ui_world.hpp"

#include "engine/render/draw_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Color;

// Runs written as "text@RRGGBBAA|text@RRGGBBAA".
std::string describe(const std::vector<eng::TextRun>& runs) {
  std::string s;
  for (const auto& r : runs) {
    char hex[10];
    // The cast truncates, so adding 0.5 rounds to the nearest byte: a channel stored as 128/255
    // prints as 80 even if the product lands just under 128.
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", static_cast<int>(r.color.r * 255 + 0.5f),
                  static_cast<int>(r.color.g * 255 + 0.5f), static_cast<int>(r.color.b * 255 + 0.5f),
                  static_cast<int>(r.color.a * 255 + 0.5f));
    s += (s.empty() ? "" : "|") + r.text + "@" + hex;
  }
  return s;
}

TEST(TextMarkup, SplitsColouredRuns) {
  struct Case {
    const char* marked;
    const char* expected;
  };
  const Case cases[] = {
      {"plain", "plain@FFFFFFFF"},
      {"", ""},
      {"Special thanks to the <color=#DDFF00>composers</color> of these songs:",
       "Special thanks to the @FFFFFFFF|composers@DDFF00FF| of these songs:@FFFFFFFF"},
      {"Muchas gracias a los <color=yellow>compositores</color>",
       "Muchas gracias a los @FFFFFFFF|compositores@FFFF00FF"},
      {"<color=#ff000080>half</color>", "half@FF000080"},
      {"<COLOR=Orange>loud</Color>", "loud@FFA500FF"},
      {"<color=\"red\">quoted</color>", "quoted@FF0000FF"},
      // Nesting returns to the outer colour.
      {"a<color=red>b<color=blue>c</color>d</color>e",
       "a@FFFFFFFF|b@FF0000FF|c@0000FFFF|d@FF0000FF|e@FFFFFFFF"},
      // An unclosed tag colours the rest.
      {"x<color=lime>rest", "x@FFFFFFFF|rest@00FF00FF"},
      // What is not a colour tag stays as written.
      {"a</color>b", "a</color>b@FFFFFFFF"},
      {"<color=nonsense>x</color>", "<color=nonsense>x</color>@FFFFFFFF"},
      {"<color=#12345>x", "<color=#12345>x@FFFFFFFF"},
      {"<color=#GG0000>x", "<color=#GG0000>x@FFFFFFFF"},
      {"<color=red", "<color=red@FFFFFFFF"},
      {"<b>bold</b> 3 < 4", "<b>bold</b> 3 < 4@FFFFFFFF"},
      // Runs of one colour merge, empty runs vanish.
      {"<color=white>a</color>b<color=red></color>c", "abc@FFFFFFFF"},
      // Multi-byte text passes through untouched.
      {"increíbles <color=red>canciones</color>", "increíbles @FFFFFFFF|canciones@FF0000FF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marked);
    // The default colour is opaque white, which is why unmarked text expects FFFFFFFF and a white
    // tag merges with its neighbours.
    EXPECT_EQ(describe(eng::Text::parseMarkup(c.marked, Color{})), c.expected);
  }
}

TEST(TextMarkup, ParsesAgainOnlyWhenTextOrColourChange) {
  eng::Text t;
  t.text = "<color=red>a</color>b";
  t.color = Color::rgba8(0, 0, 255, 128);
  EXPECT_EQ(describe(t.runs()), "a@FF0000FF|b@0000FFFF");  // the alpha goes to the whole text
  // Taken after the first parse, so the later checks count only the parses that follow.
  const unsigned first = t.revision();
  t.runs();
  t.color.a = 0.25f;  // a fade leaves the runs alone
  t.runs();
  EXPECT_EQ(t.revision(), first);
  t.text = "<color=red>a</color>c";
  EXPECT_EQ(describe(t.runs()), "a@FF0000FF|c@0000FFFF");
  t.color = Color::rgba8(0, 255, 0, 64);
  EXPECT_EQ(describe(t.runs()), "a@FF0000FF|c@00FF00FF");
  // One parse for the new text and one for the new base colour; the repeated calls and the fade
  // added none.
  EXPECT_EQ(t.revision(), first + 2);
}

// Draws in a row, each either with a new text ('c') or the same ('.'): whether the text counts as
// changing after each draw.
TEST(TextMarkup, TextsThatChangeEveryFewDrawsCountAsChanging) {
  // Both strings line up by draw. In ".c.c.c.c" the second change comes two draws after the first
  // and turns the mark on, and the still draws between keep it; gaps of three or more never do.
  // After the last change the mark holds for kSettleDraws - 1 still draws and drops on the next.
  const struct {
    const char* what;
    std::string draws;
    std::string changing;  // 'y' or '.' after each draw
  } cases[] = {
      {"set once, then left alone", "c.........", ".........."},
      {"a stopwatch at 60 frames a second", ".ccccc", "..yyyy"},
      {"a stopwatch at 120 frames a second", ".c.c.c.c", "...yyyyy"},
      {"changes a few draws apart", ".c..c...c..c", "............"},
      {"a stopped stopwatch settles", ".cc" + std::string(eng::Text::kSettleDraws, '.'),
       "..y" + std::string(eng::Text::kSettleDraws - 1, 'y') + "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Text t;
    // Has to be a number, since each 'c' adds one to it to get a text that differs from the last.
    t.text = "0";
    std::string seen;
    for (char d : c.draws) {
      if (d == 'c') t.text = std::to_string(std::stoi(t.text) + 1);
      t.runs();
      seen += t.changesOften() ? 'y' : '.';
    }
    EXPECT_EQ(seen, c.changing);
  }
}

TEST(TextMarkup, DrawnTextCarriesRunsAlignmentAndFade) {
  uitest::UiWorld w;
  w.load("UiHitTest");
  auto* label = w.object("Label").getBehaviour<eng::Text>();
  eng::DrawList list;
  // Drawn once before the edits so that the authored text gets parsed; the revision count at the
  // end includes it.
  w.world.draw(list);
  label->text = "Hi <color=#DDFF00>there</color>";
  label->hAlign = static_cast<int>(eng::HAlign::Left);
  label->vAlign = static_cast<int>(eng::VAlign::Top);
  label->color.a = 0.5f;
  for (int frame = 0; frame < 3; ++frame) {
    // Keeps only the latest frame's items, so the text found below comes from the last draw.
    list.clear();
    w.t.frame();
    w.world.draw(list);
  }
  const eng::DrawText* drawn = nullptr;
  for (const auto& item : list.items())
    if (const auto* t = std::get_if<eng::DrawText>(&item)) drawn = t;
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(describe(drawn->runs), "Hi @FFFFFFFF|there@DDFF00FF");
  EXPECT_EQ(drawn->hAlign, eng::HAlign::Left);
  EXPECT_EQ(drawn->vAlign, eng::VAlign::Top);
  EXPECT_FLOAT_EQ(drawn->opacity, 0.5f);
  EXPECT_EQ(label->revision(), 2u);  // the authored text, then the new one: never per frame
}

}  // namespace
