/*
 * Splits marked-up text into runs of one colour each, and keeps the result until the text or its
 * colour changes. runs() is the cached way in: it calls parseMarkup(), which tracks the open
 * colours on a stack and hands finished pieces to append(). runs() also counts its own calls to
 * judge how often the text changes, so extra calls between draws would distort that measure.
 */
#include "engine/ui/text.hpp"

#include "engine/core/registry.hpp"
#include "engine/reader/colour.hpp"

#include <cctype>
#include <utility>

namespace eng {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Text in the same colour as the last run joins it, so neighbouring runs always differ in colour;
// empty text adds no run.
void append(std::vector<TextRun>& runs, std::string_view text, Color color) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().color == color)
    runs.back().text.append(text);
  else
    runs.push_back({std::string(text), color});
}

}  // namespace

void Text::describe(TypeBuilder<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .check([](const Text& t) { return t.fontSize > 0 ? std::string() : "expected a size above 0"; })
      .field("color", &Text::color)
      .choice("hAlign", &Text::hAlign, {"Left", "Center", "Right"})
      .choice("vAlign", &Text::vAlign, {"Top", "Middle", "Bottom"})
      .field("raycastTarget", &Text::raycastTarget)
      .field("wrap", &Text::wrap);
}
ENGINE_REGISTER_TYPE(Text);

bool Text::parseColor(std::string_view value, Color& out) {
  const auto c = content::parseColour(value);
  if (!c) return false;
  out = {c->r, c->g, c->b, c->a};
  return true;
}

std::vector<TextRun> Text::parseMarkup(std::string_view marked, Color base) {
  std::vector<TextRun> runs;
  std::vector<Color> stack{base};
  std::size_t literalFrom = 0;  // start of the text not yet appended
  std::size_t i = 0;
  while (i < marked.size()) {
    if (marked[i] != '<') {
      ++i;
      continue;
    }
    const std::string_view rest = marked.substr(i);
    // Stays 0 unless a complete, valid tag starts here, and 0 means the '<' is ordinary text.
    std::size_t tagLength = 0;
    bool opens = false;
    Color tagColor;
    if (rest.size() >= kClose.size() && equalsIgnoreCase(rest.substr(0, kClose.size()), kClose)) {
      // The base colour is never popped, so stack.back() below always exists; a closing tag with
      // nothing open is shown as text.
      if (stack.size() > 1) tagLength = kClose.size();
    } else if (rest.size() > kOpen.size() && equalsIgnoreCase(rest.substr(0, kOpen.size()), kOpen)) {
      const std::size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
        // The size test stops a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
          value = value.substr(1, value.size() - 2);
        if (parseColor(value, tagColor)) {
          tagLength = end + 1;
          opens = true;
        }
      }
    }
    if (tagLength == 0) {
      ++i;  // not a tag: shown as written
      continue;
    }
    // In "a<color=red>b</color>", if the value parses, the tag at 1 appends "a" in the base colour
    // and moves i and literalFrom to 12, where "b" starts.
    append(runs, marked.substr(literalFrom, i - literalFrom), stack.back());
    if (opens)
      stack.push_back(tagColor);
    else
      stack.pop_back();
    i += tagLength;
    literalFrom = i;
  }
  // A tag left open colours everything up to the end.
  append(runs, marked.substr(literalFrom), stack.back());
  return runs;
}

const std::vector<TextRun>& Text::runs() const {
  // Alpha is left out of the cached colour, so a fade does not parse the text again.
  const Color opaque = color.withAlpha(1);
  // Revision 0 means nothing was parsed yet, so the first text is not counted as a change.
  const bool textChanged = revision_ != 0 && parsedText_ != text;
  if (drawsSinceChange_ < kSettleDraws) ++drawsSinceChange_;
  if (textChanged) {
    // The count includes this call: a change one or two calls after the previous one sets the
    // flag, and kSettleDraws calls without a change clear it.
    if (drawsSinceChange_ <= 2) changesOften_ = true;
    drawsSinceChange_ = 0;
  } else if (drawsSinceChange_ >= kSettleDraws) {
    changesOften_ = false;
  }
  if (revision_ == 0 || textChanged || parsedColor_ != opaque) {
    runs_ = parseMarkup(text, opaque);
    parsedText_ = text;
    parsedColor_ = opaque;
    ++revision_;
  }
  return runs_;
}

}  // namespace eng
