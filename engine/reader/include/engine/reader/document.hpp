#pragma once
// A parsed content file. Every kind of content (scenes, prefabs, clips, controllers, sounds,
// sorting layers, texts) and the preferences are read through here, so that they share one
// parser with one set of limits and one header check:
//
//   {"format": "starwisp-scene", "version": 1, ...}
//
// The header names the kind of file and the version of its format. An older version is brought up
// to the newest by the format's migrations, here and nowhere else, so that a loader only ever sees
// the newest shape.
//
// Any fault of the text (bad syntax, a number no double can hold, nesting deeper than
// `kMaxNesting`, a key given twice in one object) is an `Error` naming the file, and the line and
// column where the parser stopped; so is a file of more than `kMaxNodes` values.

#include "engine/reader/node.hpp"
#include "engine/reader/value.hpp"

#include <span>
#include <string>
#include <string_view>

namespace eng::content {

// Far deeper than any content the game has; deeper input is refused before it is built.
inline constexpr std::size_t kMaxNesting = 256;
// The values (objects, lists, strings, numbers...) one file may hold, some forty times what the
// biggest scene has (1,556): it bounds what a file costs in memory (about a hundred bytes a value) whatever
// its size, so that a long list of short values cannot cost hundreds of times its own size.
inline constexpr std::size_t kMaxNodes = std::size_t{1} << 16;

// Brings the top object of a file from one version of its format to the next, in place.
using Migration = void (*)(Node& top);

struct Format {
  std::string_view marker;  // the "format" the file must name
  int newest = 1;           // the version this game writes
  // migrations[i] turns version i + 1 into version i + 2; as many as `newest` - 1.
  std::span<const Migration> migrations = {};
};

class Document {
 public:
  // Throws `Error` when `text` is not JSON within the limits.
  static Document parse(std::string file, std::string_view text);
  // Also checks the header against `format` and migrates an older version.
  static Document open(std::string file, std::string_view text, const Format& format);

  Value root() const { return Value(top_, file_); }
  const std::string& file() const { return file_; }
  // The version the file was written in (0 for a file without a header).
  int version() const { return version_; }

  Document(Document&&) = default;
  Document& operator=(Document&&) = default;

 private:
  Document() = default;
  std::string file_;
  Node top_;
  int version_ = 0;
};

// A value as JSON text, indented by two spaces, ending in a line break.
std::string write(const Node& value);

}  // namespace eng::content
