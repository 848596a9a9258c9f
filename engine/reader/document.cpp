/*
 * Turns JSON text into a tree of nodes and a tree back into JSON text. On reading, a builder
 * receives the parser's events one by one and keeps a stack of the containers still open, so that
 * a new value lands in the innermost one. A callback that returns false stops the parser, and the
 * fields the builder has set then decide the wording and the place of the thrown error. A file
 * opened against a format goes through the header checks first and the migrations last, so a
 * migration runs only on a tree whose marker and version were accepted.
 */
#include "engine/reader/document.hpp"

#include "engine/base/assert.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace eng::content {
namespace {

using nlohmann::json;

// Builds the tree straight from the parser's events: the parser itself does not recurse, so a
// depth limit here keeps deep input from reaching anything that does.
class TreeBuilder {
 public:
  Node top;
  std::string problem;  // why the build stopped, when it was this side that stopped it
  bool tooDeep = false;
  bool tooMany = false;  // the value the parser stopped at is past kMaxNodes

  // A fresh node already has the kind Null, so placing it is all there is to do.
  bool null() { return place() != nullptr; }
  bool boolean(bool v) {
    Node* const at = place();
    if (!at) return false;
    Node& n = *at;
    n.kind = Node::Kind::Bool;
    n.flag = v;
    return true;
  }
  bool number_integer(json::number_integer_t v) {
    Node* const at = place();
    if (!at) return false;
    Node& n = *at;
    n.kind = Node::Kind::Integer;
    n.whole = v;
    n.number = static_cast<double>(v);
    n.text = std::to_string(v);
    return true;
  }
  bool number_unsigned(json::number_unsigned_t v) {
    Node* const at = place();
    if (!at) return false;
    Node& n = *at;
    n.kind = Node::Kind::Integer;
    constexpr auto kLargest = static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
    // Only `whole` is capped: 9223372036854775808 is stored there as 9223372036854775807, while
    // `text` keeps the full number for messages.
    n.whole = static_cast<std::int64_t>(std::min(v, kLargest));
    n.number = static_cast<double>(v);
    n.text = std::to_string(v);
    return true;
  }
  bool number_float(json::number_float_t v, const std::string& literal) {
    Node* const at = place();
    if (!at) return false;
    Node& n = *at;
    n.kind = Node::Kind::Number;
    n.number = v;
    n.text = literal;
    return true;
  }
  bool string(std::string& v) {
    Node* const at = place();
    if (!at) return false;
    Node& n = *at;
    n.kind = Node::Kind::String;
    n.text = std::move(v);
    return true;
  }
  bool binary(json::binary_t&) { return false; }  // never produced by JSON text
  bool start_object(std::size_t) { return open(Node::Kind::Object); }
  // The key arrives before its value and waits here until place() makes the value's node, so that
  // keys and items grow together.
  bool key(std::string& k) {
    pendingKey_ = std::move(k);
    return true;
  }
  bool end_object() {
    const Node& o = *open_.back();
    if (o.keys.size() > 1) {
      // Views are sorted instead of the strings, so the object keeps its file order while equal
      // keys end up side by side.
      std::vector<std::string_view> keys(o.keys.begin(), o.keys.end());
      std::sort(keys.begin(), keys.end());
      if (const auto twice = std::adjacent_find(keys.begin(), keys.end()); twice != keys.end()) {
        problem = "the key \"" + std::string(twice->substr(0, 60)) + "\" is given twice in one object";
        return false;
      }
    }
    open_.pop_back();
    return true;
  }
  bool start_array(std::size_t) { return open(Node::Kind::List); }
  bool end_array() {
    open_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..." -> "syntax error
    // ..."
    std::string_view what = e.what();
    if (const auto bracket = what.find("] "); bracket != std::string_view::npos)
      what.remove_prefix(bracket + 2);
    if (what.starts_with("parse error"))
      if (const auto colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
    problem = std::string(what.substr(0, 200));
    // The parser counts characters from 1: position 5 becomes index 4, which lineAndColumn turns
    // back into column 5 on the first line.
    errorAt = position > 0 ? position - 1 : 0;  // the last character the parser read
    return false;
  }

  std::size_t errorAt = std::string::npos;

 private:
  // The next value's node, or null once the file holds more values than the reader builds.
  Node* place() {
    // The count goes up before the test: value number 65536 is still built, and the next one stops
    // the parser.
    if (++nodes_ > kMaxNodes) {
      tooMany = true;
      problem = "holds more than " + std::to_string(kMaxNodes) + " values";
      return nullptr;
    }
    if (open_.empty()) return &top;
    Node& parent = *open_.back();
    if (parent.kind == Node::Kind::Object) parent.keys.push_back(std::move(pendingKey_));
    return &parent.items.emplace_back();
  }
  bool open(Node::Kind kind) {
    // Tested before place(), so the refused container adds no node: with 256 open, the 257th stops
    // the parser.
    if (open_.size() >= kMaxNesting) {
      tooDeep = true;
      problem = "nested deeper than " + std::to_string(kMaxNesting) + " levels";
      return false;
    }
    Node* const at = place();
    if (!at) return false;
    Node& n = *at;
    n.kind = kind;
    open_.push_back(&n);
    return true;
  }

  // Outermost container first, innermost last. The pointers stay valid because only the innermost
  // container's items grow, so no vector holding an open node reallocates; adding to an outer one
  // too early would leave them dangling.
  std::vector<Node*> open_;
  std::string pendingKey_;
  std::size_t nodes_ = 0;
};

// Where the nesting first goes past the limit (the parser does not say where it was).
std::size_t firstTooDeep(std::string_view text) {
  // Counts brackets outside strings only, since one inside a string is no nesting; a backslash
  // skips the next character so that an escaped quote does not end the string.
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string::npos;
}

std::string lineAndColumn(std::string_view text, std::size_t at) {
  at = std::min(at, text.size());
  const std::string_view before = text.substr(0, at);
  const auto line = std::count(before.begin(), before.end(), '\n') + 1;
  const auto lastBreak = before.rfind('\n');
  const std::size_t column = lastBreak == std::string_view::npos ? at + 1 : at - lastBreak;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

json toJson(const Node& n) {
  switch (n.kind) {
    case Node::Kind::Null:
      return nullptr;
    case Node::Kind::Bool:
      return n.flag;
    case Node::Kind::Integer:
      return n.whole;
    case Node::Kind::Number:
      return n.number;
    case Node::Kind::String:
      return n.text;
    case Node::Kind::List: {
      json out = json::array();
      for (const Node& e : n.items) out.push_back(toJson(e));
      return out;
    }
    case Node::Kind::Object: {
      json out = json::object();
      // The library's default object sorts its keys, so the written text does not keep the node's
      // own key order.
      for (std::size_t i = 0; i < n.items.size(); ++i) out[n.keys[i]] = toJson(n.items[i]);
      return out;
    }
  }
  return nullptr;
}

}  // namespace

Document Document::parse(std::string file, std::string_view text) {
  TreeBuilder builder;
  const bool ok = json::sax_parse(text, &builder);
  if (!ok && builder.tooMany) throw Error{file + ": too big to read: " + builder.problem};
  if (!ok) {
    std::string where;
    if (builder.tooDeep)
      where = " at " + lineAndColumn(text, firstTooDeep(text));
    else if (builder.errorAt != std::string::npos)
      where = " at " + lineAndColumn(text, builder.errorAt);
    throw Error{file + ": malformed JSON" + where + ": " + builder.problem};
  }
  Document d;
  d.file_ = std::move(file);
  d.top_ = std::move(builder.top);
  return d;
}

Document Document::open(std::string file, std::string_view text, const Format& format) {
  Document d = parse(std::move(file), text);
  const Value top = d.root();
  if (!top.isObject()) top.fail("expected a JSON object at the top");
  const auto marker = top.find("format");
  if (!marker || !marker->is(format.marker))
    top.fail("field \"format\": expected \"" + std::string(format.marker) + "\"" +
             (marker ? ", got " + marker->shown() : std::string()));
  const auto version = top.find("version");
  if (!version || !version->isInteger()) top.fail("field \"version\": expected a whole number");
  // Copied out before the migrations, which may change the tree that `version` points into.
  const std::int64_t v = version->node().whole;
  if (v < 1 || v > format.newest)
    version->fail("this game reads versions 1 to " + std::to_string(format.newest) + ", got " +
                  version->node().text);
  d.version_ = static_cast<int>(v);
  ENGINE_ASSERT(format.migrations.size() + 1 >= static_cast<std::size_t>(format.newest),
                "a content format names a newest version that its migrations do not reach");
  // The migration at from - 1 takes the tree one version up: a version 1 file with newest 3 runs
  // entries 0 and 1, and a file already at 3 runs none. version_ keeps the number the file was
  // written with.
  for (int from = d.version_; from < format.newest; ++from)
    format.migrations[static_cast<std::size_t>(from - 1)](d.top_);
  return d;
}

std::string write(const Node& value) { return toJson(value).dump(2) + "\n"; }

}  // namespace eng::content
