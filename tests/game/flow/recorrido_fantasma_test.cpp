// The ghost file of a part: which runs replace the kept path, what reaches the disk, which part
// names make a file name, and how a damaged file is survived without losing the save.

#include "engine/core/files.hpp"
#include "game/flow/RecorridoFantasma.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using Puntos = RecorridoFantasma::Puntos;

// Steps of 0.25 are exact in a float. `from` shifts the path, so that two runs of like length can
// be told apart by their positions.
Puntos path(std::size_t n, float from = 0) {
  Puntos p;
  for (std::size_t i = 0; i < n; ++i) p.push_back({from + 0.25f * static_cast<float>(i), -1.5f});
  return p;
}

// The bytes of `p` with the check sum made again after `edit` changed them.
std::string edited(const Puntos& p, const std::function<void(std::string&)>& edit) {
  // Without a renewed sum, an edited file would be refused for the sum alone and the check on the
  // edited field would not be tested.
  std::string bytes = RecorridoFantasma::serialize(p);
  edit(bytes);
  // Drops the old sum, the last 8 bytes; the new one covers everything before it.
  bytes.resize(bytes.size() - 8);
  // The sum is the 64-bit FNV-1a hash, stored below with its low byte first.
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    // Through unsigned char, since a negative char would be sign-extended and flip the upper bits
    // of the hash as well.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<char>((h >> (8 * i)) & 0xFF));
  return bytes;
}

TEST(RecorridoFantasma, OnlyAFasterFinishedRunReplacesThePathAndItReadsBackExactly) {
  const std::string dir = flowtest::freshDir("ghost");
  const std::string file = *RecorridoFantasma::pathIn(dir, "Level1.1");
  EXPECT_TRUE(RecorridoFantasma(file).DevuelvePuntos().empty()) << "no file, no ghost";
  struct Run {
    Puntos carrera;
    bool kept;
    const char* what;
  };
  // Three positions against the 400 kept: a path's length is its time, so fewer positions mean a
  // faster run.
  const Puntos odd = {{1e-7f, -0.0f}, {-123.456f, 99999.9f}, {3.0f, 4.0f}};
  const std::vector<Run> runs = {
      {path(400), true, "the first finished run"},
      {path(401, 5), false, "a slower one"},
      {path(400, 7), false, "a tie keeps the path there"},
      {odd, true, "a faster one, with values a text format would round"},
      {path(1), false, "a run of one position is no run"},
      {{{0, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}}, false, "a run through nowhere"},
  };
  for (const Run& run : runs) {
    RecorridoFantasma kept(file);  // read afresh each time, as a part does
    const Puntos before = kept.DevuelvePuntos();
    EXPECT_EQ(kept.RegistrarCarrera(run.carrera), run.kept) << run.what;
    const Puntos now = RecorridoFantasma(file).DevuelvePuntos();
    // A refused run must leave the path that was there before it.
    const Puntos& expected = run.kept ? run.carrera : before;
    ASSERT_EQ(now.size(), expected.size()) << run.what;
    for (std::size_t i = 0; i < now.size(); ++i) {
      // Compared byte by byte, because == would take -0.0 for 0.0 and miss a lost sign.
      EXPECT_EQ(std::memcmp(&now[i], &expected[i], sizeof(eng::Vec2)), 0) << run.what << ", position " << i;
    }
  }
  // The header, three positions of two 4-byte floats each, and the 8 bytes of the sum.
  EXPECT_EQ(eng::files::readAll(file)->size(), RecorridoFantasma::kCabeceraBytes + 3 * 8 + 8);

  EXPECT_FALSE(RecorridoFantasma(file).RegistrarCarrera(path(RecorridoFantasma::kMaxPuntos + 1)))
      << "longer than the cap";
  // Another part with no path yet; in the first file a run this long would lose to the three
  // positions kept there.
  const std::string longest = *RecorridoFantasma::pathIn(dir, "Level6.3");
  EXPECT_TRUE(RecorridoFantasma(longest).RegistrarCarrera(path(RecorridoFantasma::kMaxPuntos)));
  // The size cap is exactly the size of a path with the most positions, so the longest path that
  // may be written can also be read.
  EXPECT_EQ(eng::files::readAll(longest)->size(), RecorridoFantasma::kMaxFileBytes);
  EXPECT_EQ(RecorridoFantasma(longest).DevuelvePuntos().size(), RecorridoFantasma::kMaxPuntos);
}

TEST(RecorridoFantasma, APartNameBecomesAFileNameInTheGhostFolderOrNone) {
  // The name goes into a path, so separators, spaces, a leading dot and bytes outside ASCII give
  // no path. The length limit lies between 100 and 101 characters.
  const struct {
    std::string parte;
    bool ok;
  } cases[] = {
      {"Level1.1", true},
      {"Hazard_Lab-2", true},
      {"", false},
      {".hidden", false},
      {"../save", false},
      {"a/b", false},
      {"a b", false},
      {std::string(100, 'x'), true},
      {std::string(101, 'x'), false},
      {"Nivel\xC3\xB1", false},
  };
  for (const auto& c : cases) {
    const auto p = RecorridoFantasma::pathIn("/data", c.parte);
    EXPECT_EQ(p.has_value(), c.ok) << '"' << c.parte << '"';
    if (p) {
      EXPECT_EQ(*p, "/data/ghosts/" + c.parte + ".ghost");
    }
  }
}

TEST(RecorridoFantasma, ADamagedFileIsReportedShowsNoGhostAndIsKeptAsBadLeavingTheSaveAlone) {
  const Puntos good = path(50);
  const std::string whole = RecorridoFantasma::serialize(good);
  // The rows made with edited() carry a correct sum and must be refused for the changed field
  // itself. Byte 8 belongs to the version and bytes 12 and up to the count, low byte first: 0x7F
  // in byte 14 turns 50 positions into 8,323,122.
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"empty", ""},
      {"another kind of file", "{\"format\": \"starwisp-bests\", \"version\": 1}"},
      {"cut short", whole.substr(0, whole.size() - 3)},
      {"a byte changed",
       [&] {
         std::string b = whole;
         // Flips one bit in the y of the first position and leaves the sum as it was, so it is the
         // sum that must notice.
         b[RecorridoFantasma::kCabeceraBytes + 5] ^= 0x10;
         return b;
       }()},
      {"a byte more", whole + "x"},
      {"a later version", edited(good, [](std::string& b) { b[8] = 2; })},
      {"one position", edited(path(1), [](std::string&) {})},
      {"a count past the cap", edited(good, [](std::string& b) { b[14] = 0x7F; })},
      {"a count that does not match the size", edited(good, [](std::string& b) { b[12] = 49; })},
      {"an endless position", edited(good,
                                     [](std::string& b) {
                                       // Lands in the x of the second position, 8 bytes after the
                                       // first.
                                       const float inf = std::numeric_limits<float>::infinity();
                                       std::memcpy(&b[RecorridoFantasma::kCabeceraBytes + 8], &inf, 4);
                                     })},
      {"a position far off the field", edited(good,
                                              [](std::string& b) {
                                                // A finite number, so a check for infinity or NaN
                                                // lets it pass and the limit on the range has to
                                                // refuse it. The 99999.9 of the faster run above is
                                                // still accepted.
                                                const float far = 3e5f;
                                                std::memcpy(&b[RecorridoFantasma::kCabeceraBytes + 4], &far,
                                                            4);
                                              })},
      {"larger than the cap", std::string(RecorridoFantasma::kMaxFileBytes + 1, 'S')},
  };
  for (const auto& [why, bytes] : damaged) {
    const std::string dir = flowtest::freshDir("damaged");
    const std::string file = *RecorridoFantasma::pathIn(dir, "Level2.1");
    // The ghost folder does not exist in a fresh data folder, and the damaged file has to be
    // placed in it by hand.
    ASSERT_TRUE(eng::files::makeFolders(dir + "/ghosts"));
    ASSERT_TRUE(eng::files::writeAtomically(file, bytes));
    ASSERT_TRUE(eng::files::writeAtomically(dir + "/save.dat", "the save"));
    flowtest::LogCapture log;
    RecorridoFantasma kept(file);
    EXPECT_TRUE(kept.DevuelvePuntos().empty()) << why;
    ASSERT_EQ(log.errors.size(), 1u) << why;
    EXPECT_NE(log.errors[0].find(file), std::string::npos) << why << ": " << log.errors[0];

    // The same instance that met the damage takes the run: with no path held, there is nothing the
    // 50 positions would have to beat.
    EXPECT_TRUE(kept.RegistrarCarrera(good)) << why << ": any finished run beats a damaged file";
    // The limit is one byte above the cap, because the largest damaged file is exactly that long.
    EXPECT_EQ(eng::files::readAll(file + ".bad", RecorridoFantasma::kMaxFileBytes + 1), bytes)
        << why << ": the damaged file is kept";
    EXPECT_EQ(RecorridoFantasma(file).DevuelvePuntos().size(), good.size()) << why;
    EXPECT_EQ(eng::files::readAll(dir + "/save.dat"), "the save") << why;
  }
}

}  // namespace
