/*
 * Reads typed values out of a parsed tree and turns a failed expectation into a thrown error.
 * Stepping to a member or an element makes a new value that can carry a longer list of labels, so
 * the place is already known when a check fails. The typed readers test the kind first, then the
 * range where there is one, and only then convert. Their failures go through one path, which adds
 * a shortened form of the value found.
 */
#include "engine/reader/value.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng::content {
namespace {

constexpr std::size_t kShownLength = 40;

// `text` in quotes, escaped as JSON writes it, cut a little past what a message shows.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  // One character past the limit is enough to push the result over kShownLength, which is how
  // shown() knows to add the dots.
  for (const char c : text.substr(0, kShownLength + 1)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

void excerpt(const Node& n, std::string& out) {
  // Also bounds the recursion: each list or object entered adds at least its opening bracket, so
  // even deep nesting soon passes kShownLength.
  if (out.size() > kShownLength) return;
  switch (n.kind) {
    case Node::Kind::Null:
      out += "null";
      break;
    case Node::Kind::Bool:
      out += n.flag ? "true" : "false";
      break;
    case Node::Kind::Integer:
    case Node::Kind::Number:
      out += n.text;
      break;
    case Node::Kind::String:
      appendQuoted(out, n.text);
      break;
    case Node::Kind::List:
    case Node::Kind::Object: {
      const bool object = n.kind == Node::Kind::Object;
      out += object ? '{' : '[';
      for (std::size_t i = 0; i < n.items.size() && out.size() <= kShownLength; ++i) {
        if (i > 0) out += ", ";
        if (object) {
          appendQuoted(out, n.keys[i]);
          out += ": ";
        }
        excerpt(n.items[i], out);
      }
      out += object ? '}' : ']';
      break;
    }
  }
}

std::string numberText(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

}  // namespace

Value Value::in(std::string_view label) const {
  return at(where_.empty() ? std::string(label) : where_ + ", " + std::string(label));
}

std::optional<Value> Value::find(std::string_view key) const {
  const Node* n = node_->find(key);
  if (!n) return std::nullopt;
  return Value(*n, *file_, where_).in("field \"" + std::string(key) + "\"");
}

Value Value::get(std::string_view key) const {
  auto v = find(key);
  if (!v) fail("field \"" + std::string(key) + "\": missing");
  return *v;
}

// `i` must be below size() and the value an object; the key at `i` names the item at `i`.
Value Value::member(std::size_t i) const {
  return Value(node_->items[i], *file_, where_).in("field \"" + node_->keys[i] + "\"");
}

// A value that is not an object has no keys and passes, so the kind needs its own check.
void Value::allowKeys(std::initializer_list<std::string_view> keys) const {
  for (const std::string& key : node_->keys)
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) fail("unknown field \"" + key + "\"");
}

Value Value::item(std::size_t i, std::string_view label) const {
  Value v(node_->items[i], *file_, where_);
  return label.empty() ? v : v.in(label);
}

void Value::fail(std::string_view what) const {
  throw Error{*file_ + ": " + (where_.empty() ? std::string() : where_ + ": ") + std::string(what)};
}

void Value::expected(std::string_view what) const {
  fail("expected " + std::string(what) + ", got " + shown());
}

std::string Value::shown() const {
  std::string s;
  excerpt(*node_, s);
  // 37 characters and three dots make exactly 40.
  if (s.size() > kShownLength) s = s.substr(0, kShownLength - 3) + "...";
  return s;
}

bool Value::boolean() const {
  if (!isBool()) expected("true or false");
  return node_->flag;
}

const std::string& Value::string() const {
  if (!isString()) expected("a string");
  return node_->text;
}

const std::string& Value::nonEmptyString() const {
  if (!isString() || node_->text.empty()) expected("a non-empty string");
  return node_->text;
}

int Value::integer(int lo, int hi) const {
  if (!isInteger()) expected("a whole number");
  // Compared as 64-bit numbers before the cast, so 4294967297 is refused rather than wrapped to 1.
  if (node_->whole < lo || node_->whole > hi)
    expected("a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return static_cast<int>(node_->whole);
}

float Value::number(float lo, float hi) const {
  if (!isNumber()) expected("a number");
  const double v = node_->number;
  // Checked as a double, before narrowing: 1e39 is past a float's range and fails here. The
  // default bounds get their own message in place of two unwieldy limits.
  if (v < lo || v > hi) {
    if (lo == -std::numeric_limits<float>::max() && hi == std::numeric_limits<float>::max())
      expected("a number within the range of a float");
    expected("a number from " + numberText(lo) + " to " + numberText(hi));
  }
  return static_cast<float>(v);
}

double Value::real(double lo, double hi) const {
  if (!isNumber()) expected("a number");
  // Written as a negated test so that NaN, for which both comparisons are false, is refused.
  if (!(node_->number >= lo && node_->number <= hi))
    expected("a number from " + numberText(lo) + " to " + numberText(hi));
  return node_->number;
}

std::vector<float> Value::numbers(std::size_t min, std::size_t max, std::string_view shape) const {
  if (!isList() || size() < min || size() > max) expected(shape);
  std::vector<float> out;
  out.reserve(size());
  for (const Node& e : node_->items) {
    if (!e.isNumber() || !(std::fabs(e.number) <= std::numeric_limits<float>::max())) expected(shape);
    out.push_back(static_cast<float>(e.number));
  }
  return out;
}

Rgba Value::colour() const {
  if (isString()) {
    if (const auto c = parseColour(node_->text)) return *c;
    expected(kColourForms);
  }
  const std::vector<float> c = numbers(3, 4, kColourForms);
  // List components are taken as written, not divided by 255 as the "#RRGGBB" digits are: [1, 0.5,
  // 0] gives those three values and an alpha of 1.
  return {c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f};
}

// Returns this same value so that a check and a use can be chained; the reference lasts no longer
// than the value itself.
const Value& Value::list() const {
  if (!isList()) expected("a list");
  return *this;
}

const Value& Value::object() const {
  if (!isObject()) expected("an object");
  return *this;
}

}  // namespace eng::content
