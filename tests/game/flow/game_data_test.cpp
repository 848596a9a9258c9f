/*
 * Checks the save file's binary format in both directions against records built here byte by byte,
 * which take only the library name from the code under test. bytes(), int32() and lps() give the
 * parts, and handBuilt() joins them into a whole file. The tests compare that file with
 * serialize() or feed it, whole or damaged, to deserialize(), which must find members by name and
 * refuse bad input with a reason.
 */
#include "game/flow/GameData.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Takes ints so that values above 127 need no cast at the call; each keeps its low 8 bits.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(static_cast<std::uint8_t>(v)));
  return s;
}
// Length-prefixed string: 7 bits of the length per byte, high bit set while more follow.
std::string lps(std::string_view text) {
  std::string s;
  std::size_t n = text.size();
  // The loop runs at least once, so an empty text still gets its zero length byte. For a length of
  // 200 the low 7 bits are 72, which with the high bit is 0xC8; then 200 >> 7 is 1, giving C8 01.
  do {
    s.push_back(static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
    n >>= 7;
  } while (n);
  return s + std::string(text);
}
std::string int32(std::int32_t v) {
  // Low byte first. Going through unsigned gives negative numbers their two's complement bytes: -1
  // is FF FF FF FF, and 300 is 2C 01 00 00.
  const auto u = static_cast<std::uint32_t>(v);
  return bytes({int(u & 0xFF), int((u >> 8) & 0xFF), int((u >> 16) & 0xFF), int((u >> 24) & 0xFF)});
}

// The record sequence built by hand from the format's description, member by member.
std::string handBuilt(int world, bool rate, std::string_view library = GameData::kLibraryName,
                      bool swapMembers = false) {
  // The header takes 17 bytes. The library record after it carries id 2, which the class record
  // repeats just before its values.
  std::string s = bytes({0}) + int32(1) + int32(-1) + int32(1) + int32(0);
  s += bytes({12}) + int32(2) + lps(library);
  s += bytes({5}) + int32(1) + lps("GameData") + int32(2);
  if (!swapMembers) {
    // Names, type codes and values list the members in one order, 8 being the code of the world
    // and 1 that of the flag. The swapped form below has to change all three together.
    s += lps("_world") + lps("_rateMostrado") + bytes({0, 0, 8, 1}) + int32(2) + int32(world) + bytes({rate});
  } else {
    s += lps("_rateMostrado") + lps("_world") + bytes({0, 0, 1, 8}) + int32(2) + bytes({rate}) + int32(world);
  }
  return s + bytes({11});
}

std::string padded(std::string file, std::size_t size) {
  // Grows the file with zeros; a size below the file's own would cut it short.
  file.resize(size, '\0');
  return file;
}

TEST(GameDataFile, WritesTheRecordSequenceByteForByte) {
  // World 300 needs a second byte, which shows that the full integer is written.
  for (const GameData& d : {GameData(1, false), GameData(2, true), GameData(7, false), GameData(300, true)}) {
    SCOPED_TRACE(testing::Message() << "world " << d._world << " rate " << d._rateMostrado);
    EXPECT_EQ(d.serialize(), handBuilt(d._world, d._rateMostrado));
  }
  // The fixed part before the library name, as a reader of the format expects it.
  const std::string s = GameData(1, false).serialize();
  // 22 bytes are the 17 of the header, the library record's type byte and its four-byte id.
  EXPECT_EQ(s.substr(0, 22),
            bytes({0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 12, 2, 0, 0, 0}));
  EXPECT_EQ(s.back(), '\x0B');
}

TEST(GameDataFile, ReadsByRecordsAndNamesNotOffsets) {
  struct Case {
    const char* what;
    std::string file;
    GameData expected;
  };
  const std::string longLibrary(200, 'L');  // a two-byte length prefix shifts every later offset
  const Case cases[] = {
      {"own output", GameData(5, true).serialize(), GameData(5, true)},
      {"another library name", handBuilt(3, false, "Some.Other.Assembly, Version=2.0"), GameData(3, false)},
      {"a long library name", handBuilt(4, true, longLibrary), GameData(4, true)},
      {"members in the other order", handBuilt(6, true, GameData::kLibraryName, true), GameData(6, true)},
      {"bytes after the end record", handBuilt(2, false) + "old tail of a longer file", GameData(2, false)},
      {"64 KiB in all", padded(handBuilt(2, false), GameData::kMaxFileBytes), GameData(2, false)},
  };
  // A file of exactly kMaxFileBytes must load: the limit is inclusive, and bytes after the end
  // record are ignored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto got = GameData::deserialize(c.file, error);
    ASSERT_TRUE(got) << error;
    EXPECT_EQ(*got, c.expected);
  }
}

TEST(GameDataFile, EveryTruncationIsAnErrorNeverACrash) {
  const std::string good = GameData(3, true).serialize();
  // The longest cut lacks only the end record: all values are there, yet it must be refused.
  for (std::size_t n = 0; n < good.size(); ++n) {
    std::string error;
    // A copy of exactly n bytes, so that the sanitizer sees any read past its end.
    const std::vector<char> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(GameData::deserialize(std::string_view(cut.data(), cut.size()), error)) << "length " << n;
    EXPECT_FALSE(error.empty());
  }
}

TEST(GameDataFile, DamagedFilesAreRefusedWithAReason) {
  const std::string good = handBuilt(2, true);
  // Overwrites in place without changing the length, so offsets taken from the good file stay
  // right.
  auto patched = [&](std::size_t at, std::string with) {
    std::string s = good;
    s.replace(at, with.size(), with);
    return s;
  };
  // The search starts at 22, past the header and the library record's type and id, so a 5 among
  // those bytes could not be taken for the class record.
  const std::size_t classAt = good.find('\x05', 17 + 5);
  const std::size_t valuesAt = good.size() - 6;  // Int32 world, Boolean, MessageEnd
  struct Case {
    const char* what;
    std::string file;
    const char* reason;
  };
  // From classAt, 1 type byte and 4 id bytes lead to the class name, 9 more (length and 8 letters)
  // to the member count, 4 to the names, 7 and 14 past them, and 2 to the type code of _world.
  // After the count 35 bytes remain, room for 8 members of four bytes, so the computed count is 9.
  // The 16 MB case has a bad count too but expects the size reason, so size must be checked first.
  const Case cases[] = {
      {"empty file", "", "empty"},
      {"text file", "{\"world\": 3}", "header"},
      {"unknown record", patched(classAt, bytes({0x42})), "record type 66"},
      {"other class", std::string(good).replace(good.find("GameData"), 8, "GameDatX"), "GameDatX"},
      {"world not an Int32", patched(classAt + 1 + 4 + 9 + 4 + 7 + 14 + 2, bytes({11})), "_world"},
      {"boolean of 2", patched(valuesAt + 4, bytes({2})), "_rateMostrado"},
      {"world 0", patched(valuesAt, int32(0)), "out of range"},
      {"negative world", patched(valuesAt, int32(-4)), "out of range"},
      {"huge member count", patched(classAt + 1 + 4 + 9, int32(0x7FFFFFFF)), "member count"},
      // Four bytes per member at least: two more members than the rest of the file can hold.
      {"member count beyond the bytes left",
       patched(classAt + 1 + 4 + 9, int32(static_cast<std::int32_t>((good.size() - classAt - 18) / 4 + 1))),
       "member count"},
      {"one byte over 64 KiB", padded(good, GameData::kMaxFileBytes + 1), "larger than 64 KiB"},
      {"16 MB claiming 16 million members",
       patched(classAt + 1 + 4 + 9, int32(16'000'000)) + std::string(16'000'000, '\x01'),
       "larger than 64 KiB"},
      {"endless string length", patched(classAt + 1 + 4, bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})),
       "string"},
      {"no end record", good.substr(0, good.size() - 1), "end"},
      {"member missing", std::string(good).replace(good.find("_world"), 6, "_mundo"), "_world"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(GameData::deserialize(c.file, error));
    // Matching the reason shows that the file was refused for its own damage and not by some other
    // check.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
