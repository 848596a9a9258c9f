#pragma once
// One value of a parsed content file: the tree that `Document` builds and `Value` reads. Objects
// keep their keys in file order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng::content {

struct Node {
  enum class Kind : std::uint8_t { Null, Bool, Integer, Number, String, List, Object };

  Kind kind = Kind::Null;
  bool flag = false;              // Bool
  std::int64_t whole = 0;         // Integer; a literal beyond 64 bits reads as the largest one
  double number = 0;              // Integer and Number
  std::string text;               // String; a number's literal as written, for messages
  std::vector<Node> items;        // List elements, Object values
  std::vector<std::string> keys;  // Object keys, one per item

  bool isNumber() const { return kind == Kind::Integer || kind == Kind::Number; }
  // The member `key` of an object, or null.
  const Node* find(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &items[i];
    return nullptr;
  }
};

}  // namespace eng::content
