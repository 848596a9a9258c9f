#pragma once
// A text drawn inside its object's Rect. `text` may colour parts of itself with markup:
//   "Special thanks to the <color=#DDFF00>composers</color>"   #RRGGBB, #RRGGBBAA or a colour name
// Tags nest; an unclosed tag colours the rest of the text; anything that is not a well-formed colour
// tag (a stray </color>, <color=nonsense>, <b>) is shown as written. The markup is parsed again
// only when `text` or the red, green or blue of `color` change. The alpha of `color` fades the
// whole text, coloured parts included. Lines break at "\n" only; a text in a turned rectangle is
// drawn upright in the rectangle's bounding box.

#include "engine/core/component.hpp"
#include "engine/core/fwd.hpp"
#include "engine/math/math.hpp"
#include "engine/render/draw_list.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Text final : public Component {
 public:
  static void describe(TypeBuilder<Text>& t);

  std::string text;
  float fontSize = 48;  // font height in reference pixels
  Color color;
  int hAlign = static_cast<int>(HAlign::Center);  // an HAlign, by name in content
  int vAlign = static_cast<int>(VAlign::Middle);  // a VAlign, by name in content
  bool raycastTarget = false;
  // Breaks lines at spaces where a line would pass the rectangle's width ("\n" always breaks).
  bool wrap = false;

  // The runs of the current text, unmarked parts in `color` at full alpha (read once per draw).
  const std::vector<TextRun>& runs() const;
  // Grows every time the runs are rebuilt.
  unsigned revision() const { return revision_; }
  // True once `text` has changed twice within two draws (a stopwatch, at any frame rate) until it
  // has stayed the same for kSettleDraws draws: such a text is drawn from cached glyphs.
  bool changesOften() const { return changesOften_; }
  static constexpr unsigned kSettleDraws = 30;

  // Splits marked-up text into runs of one colour each (adjacent runs of one colour merged, empty
  // ones dropped).
  static std::vector<TextRun> parseMarkup(std::string_view marked, Color base);
  // "#RRGGBB", "#RRGGBBAA" or a name such as "yellow" (the content colour grammar); false when it is
  // none of those.
  static bool parseColor(std::string_view value, Color& out);

 private:
  mutable std::vector<TextRun> runs_;
  mutable std::string parsedText_;
  mutable Color parsedColor_;
  mutable unsigned revision_ = 0;
  mutable unsigned drawsSinceChange_ = kSettleDraws;
  mutable bool changesOften_ = false;
};

}  // namespace eng
