/*
 * Turns the world and the rate flag into a small MS-NRBF message and back. Writer appends the
 * header, library, class and end records in that order; Reader walks them and keeps its first
 * error, so deserialize can run several reads in a row and test ok() where a value matters.
 * Members are first collected as raw bytes and interpreted by name once the end record is reached,
 * so their order is free and extra members of a known fixed size are accepted. A failure gives
 * nullopt and a reason in `error`.
 */
#include "game/flow/GameData.hpp"

#include <cstdint>
#include <vector>

namespace {

// MS-NRBF record types and enumerations used by the save record.
enum RecordType : std::uint8_t {
  kSerializedStreamHeader = 0,
  kClassWithMembersAndTypes = 5,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
};
enum BinaryType : std::uint8_t { kPrimitive = 0 };
// These codes are stored in the file, so renumbering them would make existing saves unreadable.
// Saving uses only kInt32 and kBoolean; the others let the reader step over members of those
// kinds.
enum PrimitiveType : std::uint8_t {
  kBoolean = 1,
  kByte = 2,
  kDouble = 6,
  kInt16 = 7,
  kInt32 = 8,
  kInt64 = 9,
  kSByte = 10,
  kSingle = 11,
  kTimeSpan = 12,
  kDateTime = 13,
  kUInt16 = 14,
  kUInt32 = 15,
  kUInt64 = 16,
};

class Writer {
 public:
  void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void int32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first, whatever the machine's own order: 1 becomes 01 00 00 00 and -1 becomes FF
    // FF FF FF.
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(u >> (8 * i)));
  }
  // LengthPrefixedString: the length in bytes as a 7-bit variable-length number, then UTF-8.
  void string(std::string_view s) {
    std::size_t n = s.size();
    // Seven bits per byte, low bits first, with the top bit set while more follow: 300 is written
    // as AC 02. The do loop gives an empty string its single zero byte.
    do {
      std::uint8_t b = n & 0x7F;
      n >>= 7;
      if (n) b |= 0x80;
      byte(b);
    } while (n);
    out_.append(s);
  }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Reads with bounds checks; the first failure is kept with its offset and every later read fails.
class Reader {
 public:
  // Keeps only a view, so the bytes must outlive the reader.
  explicit Reader(std::string_view in) : in_(in) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::size_t offset() const { return pos_; }
  std::size_t remaining() const { return in_.size() - pos_; }

  void fail(const std::string& what) {
    if (ok()) error_ = what + " at byte " + std::to_string(pos_);
  }
  // Returns 0 on failure, which is also a valid code for some records and types, so the caller has
  // to ask ok() before relying on a 0.
  std::uint8_t byte(const char* what) {
    if (!ok()) return 0;
    if (pos_ >= in_.size()) {
      fail(std::string("file ends inside ") + what);
      return 0;
    }
    return static_cast<std::uint8_t>(in_[pos_++]);
  }
  std::int32_t int32(const char* what) {
    std::uint32_t u = 0;
    if (!need(4, what)) return 0;
    for (int i = 0; i < 4; ++i)
      u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(in_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return static_cast<std::int32_t>(u);
  }
  bool skip(std::size_t n, const char* what) {
    if (!need(n, what)) return false;
    pos_ += n;
    return true;
  }
  std::string string(const char* what) {
    std::uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      // The shifts 0, 7, 14, 21 and 28 allow five length bytes; a sixth is refused, which keeps
      // the shift below the 32 bits of `length`.
      if (shift > 28) {
        fail(std::string("bad string length in ") + what);
        return {};
      }
      const std::uint8_t b = byte(what);
      if (!ok()) return {};
      // Undoes the writer's split: AC 02 gives 44, then 2 << 7 = 256, together 300.
      length |= static_cast<std::uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    // Checked before the copy, so a damaged length cannot ask for more memory than the file has
    // bytes.
    if (!need(length, what)) return {};
    std::string s(in_.substr(pos_, length));
    pos_ += length;
    return s;
  }

 private:
  bool need(std::size_t n, const char* what) {
    if (!ok()) return false;
    // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + n could for a
    // huge n.
    if (in_.size() - pos_ < n) {
      fail(std::string("file ends inside ") + what);
      return false;
    }
    return true;
  }
  std::string_view in_;
  std::size_t pos_ = 0;
  std::string error_;
};

// Size in bytes of a fixed-size primitive value; 0 for kinds the save record never holds.
std::size_t primitiveSize(std::uint8_t type) {
  switch (type) {
    case kBoolean:
    case kByte:
    case kSByte:
      return 1;
    case kInt16:
    case kUInt16:
      return 2;
    case kInt32:
    case kUInt32:
    case kSingle:
      return 4;
    case kDouble:
    case kInt64:
    case kUInt64:
    case kTimeSpan:
    case kDateTime:
      return 8;
    default:
      return 0;
  }
}

// Bounds the member count: with 40 bytes left, 40 / 4 = 10 members are accepted and 11 are
// refused.
constexpr std::size_t kMinMemberBytes = 4;

struct Member {
  std::string name;
  std::uint8_t primitive = 0;
  // Points into the bytes given to deserialize and is valid only as long as they are.
  std::string_view value;  // the raw little-endian bytes
};

}  // namespace

std::string GameData::serialize() const {
  Writer w;
  w.byte(kSerializedStreamHeader);
  w.int32(1);   // root object id
  w.int32(-1);  // header id
  w.int32(1);   // major version
  w.int32(0);   // minor version

  w.byte(kBinaryLibrary);
  w.int32(2);  // library id
  w.string(kLibraryName);

  w.byte(kClassWithMembersAndTypes);
  w.int32(1);  // object id
  w.string("GameData");
  // The member count: the names, both columns of type codes and the values below must each have
  // this many entries, in the same order.
  w.int32(2);
  w.string("_world");
  w.string("_rateMostrado");
  w.byte(kPrimitive);
  w.byte(kPrimitive);
  w.byte(kInt32);
  w.byte(kBoolean);
  // Has to equal the id given in the library record above.
  w.int32(2);  // library id
  w.int32(_world);
  w.byte(_rateMostrado ? 1 : 0);

  w.byte(kMessageEnd);
  return w.take();
}

std::optional<GameData> GameData::deserialize(std::string_view bytes, std::string& error) {
  Reader r(bytes);
  if (bytes.empty()) {
    error = "the file is empty";
    return std::nullopt;
  }
  if (bytes.size() > kMaxFileBytes) {
    error = "the file is larger than " + std::to_string(kMaxFileBytes / 1024) +
            " KiB, far more than a save holds";
    return std::nullopt;
  }
  // A failed read would also return 0, the very code expected here; the test for an empty file
  // rules that out.
  if (r.byte("the header") != kSerializedStreamHeader) {
    error = "not a saved record: the header record is missing";
    return std::nullopt;
  }
  // Steps over four 4-byte numbers, the two ids and the two version numbers, without checking
  // them.
  r.skip(16, "the header");

  std::vector<Member> members;
  bool haveClass = false;
  bool ended = false;
  while (r.ok() && !ended) {
    const std::uint8_t type = r.byte("a record");
    if (!r.ok()) break;
    switch (type) {
      case kBinaryLibrary:
        r.int32("the library record");
        r.string("the library name");
        break;
      case kClassWithMembersAndTypes: {
        if (haveClass) {
          r.fail("a second object record");
          break;
        }
        haveClass = true;
        r.int32("the object record");
        const std::string className = r.string("the class name");
        if (r.ok() && className != "GameData") r.fail("unexpected class \"" + className + "\"");
        const std::int32_t count = r.int32("the member count");
        // Each member takes at least a name length, a binary type, a primitive type and a value
        // byte: a count the rest of the file cannot hold is damage, and the list grows only with
        // names actually read, never from the count.
        if (r.ok() && (count < 0 || static_cast<std::size_t>(count) > r.remaining() / kMinMemberBytes))
          r.fail("bad member count " + std::to_string(count));
        // Leaves only the switch; the loop then ends because the reader has failed.
        if (!r.ok()) break;
        for (std::int32_t i = 0; i < count && r.ok(); ++i)
          members.push_back(Member{.name = r.string("a member name"), .primitive = 0, .value = {}});
        // The types are stored by column, all binary types and then all primitive types, hence one
        // pass over the members for each.
        for (Member& m : members)
          if (r.byte("the member types") != kPrimitive && r.ok())
            r.fail("member \"" + m.name + "\" is not a plain value");
        for (Member& m : members) {
          m.primitive = r.byte("the member types");
          if (r.ok() && primitiveSize(m.primitive) == 0)
            r.fail("member \"" + m.name + "\" has unsupported type " + std::to_string(m.primitive));
        }
        r.int32("the object record");
        for (Member& m : members) {
          const std::size_t start = r.offset();
          // The members after this one keep empty values, which are never looked at because the
          // failed reader makes the function return first.
          if (!r.skip(primitiveSize(m.primitive), "a member value")) break;
          m.value = bytes.substr(start, primitiveSize(m.primitive));
        }
        break;
      }
      case kMessageEnd:
        // Ends the walk; bytes after this record are not examined.
        ended = true;
        break;
      default:
        r.fail("unsupported record type " + std::to_string(type));
        break;
    }
  }
  if (!r.ok()) {
    error = r.error();
    return std::nullopt;
  }
  if (!ended) {
    error = "the file ends before the end-of-message record";
    return std::nullopt;
  }
  if (!haveClass) {
    error = "no GameData record";
    return std::nullopt;
  }

  GameData data;
  bool haveWorld = false, haveRate = false;
  for (const Member& m : members) {
    if (m.name == "_world") {
      // Tested before the value is indexed: kInt32 guarantees the four bytes read below. If a name
      // occurs twice, the later value wins.
      if (m.primitive != kInt32) {
        error = "member \"_world\" is not an Int32";
        return std::nullopt;
      }
      std::uint32_t u = 0;
      for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(m.value[i])) << (8 * i);
      data._world = static_cast<std::int32_t>(u);
      haveWorld = true;
    } else if (m.name == "_rateMostrado") {
      // Index 0 exists for every accepted kind, since kinds of size 0 were refused above, so the
      // byte can be read before the kind is tested.
      const auto b = static_cast<std::uint8_t>(m.value[0]);
      if (m.primitive != kBoolean || b > 1) {
        error = "member \"_rateMostrado\" is not a Boolean";
        return std::nullopt;
      }
      data._rateMostrado = b == 1;
      haveRate = true;
    }
  }
  if (!haveWorld || !haveRate) {
    error = std::string("member \"") + (haveWorld ? "_rateMostrado" : "_world") + "\" is missing";
    return std::nullopt;
  }
  if (data._world < 1) {
    error = "world " + std::to_string(data._world) + " is out of range (worlds start at 1)";
    return std::nullopt;
  }
  return data;
}
