#pragma once
// A value of a content file together with where it stands, so that every expectation that fails
// says which file, which place and what was wanted:
//
//   content/scenes/Level1.2.json: /Estrellas/Star3, component CircleCollider, field "radius":
//   expected a number, got "big"
//
// The place is a list of labels joined by ", " (an object path, "component X", "field \"f\"",
// "voice 2"...). Failed expectations throw `Error`; the loaders catch it at their entry points and
// hand the message on. Values point into their `Document`, which must outlive them.

#include "engine/reader/colour.hpp"
#include "engine/reader/node.hpp"

#include <climits>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::content {

struct Error {
  std::string message;
};

class Value {
 public:
  Value(const Node& node, const std::string& file, std::string where = {})
      : node_(&node), file_(&file), where_(std::move(where)) {}

  const Node& node() const { return *node_; }
  const std::string& file() const { return *file_; }
  const std::string& where() const { return where_; }

  // The same value, one label further in: where + ", " + label.
  Value in(std::string_view label) const;
  // The same value at another place (a scene object's path).
  Value at(std::string where) const { return Value(*node_, *file_, std::move(where)); }

  // Objects. A member is labelled `field "key"`.
  std::optional<Value> find(std::string_view key) const;
  bool has(std::string_view key) const { return node_->find(key) != nullptr; }
  // A member that must be there ("field \"key\": missing" otherwise).
  Value get(std::string_view key) const;
  std::string_view key(std::size_t i) const { return node_->keys[i]; }
  Value member(std::size_t i) const;
  // Fails on the first key that is not one of `keys`.
  void allowKeys(std::initializer_list<std::string_view> keys) const;

  // Lists (and the member count of objects).
  std::size_t size() const { return node_->items.size(); }
  bool empty() const { return node_->items.empty(); }
  // Element `i`, labelled `label`, or at the list's own place when no label is given.
  Value item(std::size_t i, std::string_view label = {}) const;

  bool isNull() const { return node_->kind == Node::Kind::Null; }
  bool isBool() const { return node_->kind == Node::Kind::Bool; }
  bool isNumber() const { return node_->isNumber(); }
  bool isInteger() const { return node_->kind == Node::Kind::Integer; }
  bool isString() const { return node_->kind == Node::Kind::String; }
  bool isList() const { return node_->kind == Node::Kind::List; }
  bool isObject() const { return node_->kind == Node::Kind::Object; }
  bool is(std::string_view text) const { return isString() && node_->text == text; }

  // "FILE: WHERE: what".
  [[noreturn]] void fail(std::string_view what) const;
  // "FILE: WHERE: expected WHAT, got VALUE".
  [[noreturn]] void expected(std::string_view what) const;
  // The value as written, cut to a few dozen characters.
  std::string shown() const;

  // Typed expectations: the value, or a failure that says what was expected and what was found.
  bool boolean() const;
  const std::string& string() const;
  const std::string& nonEmptyString() const;
  // A whole number written without a fraction, within lo..hi.
  int integer(int lo = INT_MIN, int hi = INT_MAX) const;
  // Any number within lo..hi; by default any a float can hold.
  float number(float lo = -std::numeric_limits<float>::max(),
               float hi = std::numeric_limits<float>::max()) const;
  double real(double lo, double hi) const;
  // A list of `min` to `max` numbers (`shape`, such as "[x, y] or [x, y, z]", names it in messages).
  std::vector<float> numbers(std::size_t min, std::size_t max, std::string_view shape) const;
  Rgba colour() const;
  const Value& list() const;
  const Value& object() const;

 private:
  const Node* node_;
  const std::string* file_;
  std::string where_;
};

}  // namespace eng::content
