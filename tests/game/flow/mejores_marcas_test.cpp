// The personal bests file: which runs improve a world's bests, what reaches the disk, and how a
// damaged file is survived without losing the save.

#include "engine/core/files.hpp"
#include "game/flow/MejoresMarcas.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Marca = MejoresMarcas::Marca;

// One run and what it must lead to. A Marca is a time in hundredths of a second followed by a
// number of attempts.
struct Carrera {
  int mundo;
  Marca carrera;
  bool nuevoTiempo, nuevosIntentos;
  Marca despues;  // the world's bests after the run
};

// The runs share one file and build on each other, so their order counts: a row's expected bests
// include what the rows before it left.
TEST(MejoresMarcas, EachBestImprovesOnItsOwnAndSurvivesARestart) {
  const std::string dir = flowtest::freshDir("bests");
  const std::string path = MejoresMarcas::pathIn(dir);
  const std::vector<Carrera> runs = {
      {1, {5000, 3}, true, true, {5000, 3}},    // first finish: both are bests
      {1, {4000, 4}, true, false, {4000, 3}},   // faster, more attempts: only the time
      {1, {4500, 2}, false, true, {4000, 2}},   // slower, fewer attempts: only the attempts
      {1, {4000, 2}, false, false, {4000, 2}},  // a tie is no new best
      {1, {9000, 9}, false, false, {4000, 2}},  // worse at both
      {2, {7000, 1}, true, true, {7000, 1}},    // another world keeps its own
  };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Carrera& run = runs[i];
    MejoresMarcas marcas(path);  // read afresh each time, as the game does
    // Before the first run there is no file and this is empty; later it holds the bytes that a run
    // without a best must leave as they are.
    const auto before = eng::files::readAll(path);
    const MejoresMarcas::Resultado r = marcas.RegistrarCarrera(run.mundo, run.carrera);
    EXPECT_EQ(r.nuevoTiempo, run.nuevoTiempo) << "run " << i;
    EXPECT_EQ(r.nuevosIntentos, run.nuevosIntentos) << "run " << i;
    EXPECT_EQ(r.actual, run.despues) << "run " << i;
    // A second instance reads the file, so this checks what reached the disk and not what the
    // first one holds in memory.
    EXPECT_EQ(MejoresMarcas(path).DevuelveMarca(run.mundo), run.despues) << "run " << i << ", read back";
    if (!run.nuevoTiempo && !run.nuevosIntentos) {
      EXPECT_EQ(eng::files::readAll(path), before) << "run " << i << " set no best and must not write";
    }
  }
  // The time comes from the second run and the attempts from the third; the run in world 2 changed
  // neither.
  EXPECT_EQ(MejoresMarcas(path).DevuelveMarca(1), (Marca{4000, 2}));
  // A world without a finished run has no bests at all, which differs from bests of zero.
  EXPECT_EQ(MejoresMarcas(path).DevuelveMarca(3), std::nullopt);
}

// Each row breaks one thing. Bad values inside well-formed JSON must be refused just as broken
// JSON is, and the last row is a single byte over the size cap.
TEST(MejoresMarcas, ADamagedFileIsReportedKeptAsBadAndLeavesTheSaveAlone) {
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"not JSON", "{\"format\": \"starwisp-bests\", \"version\": 1, \"worlds\": {\"1\": "},
      {"another kind of file", "{\"format\": \"starwisp-save\", \"version\": 1}"},
      {"a world that is no number",
       R"({"format": "starwisp-bests", "version": 1, "worlds": {"one": {"time": 1, "attempts": 1}}})"},
      {"no attempts", R"({"format": "starwisp-bests", "version": 1, "worlds": {"1": {"time": 100}}})"},
      {"zero attempts",
       R"({"format": "starwisp-bests", "version": 1, "worlds": {"1": {"time": 100, "attempts": 0}}})"},
      {"a negative time",
       R"({"format": "starwisp-bests", "version": 1, "worlds": {"1": {"time": -5, "attempts": 1}}})"},
      {"too big", std::string(MejoresMarcas::kMaxFileBytes + 1, ' ')},
  };
  for (const auto& [why, bytes] : damaged) {
    // A new folder for each row, so a .bad file found below can only come from that row.
    const std::string dir = flowtest::freshDir("damaged");
    const std::string path = MejoresMarcas::pathIn(dir);
    ASSERT_TRUE(eng::files::writeAtomically(path, bytes));
    ASSERT_TRUE(eng::files::writeAtomically(dir + "/save.dat", "the save"));
    flowtest::LogCapture log;
    MejoresMarcas marcas(path);
    EXPECT_EQ(marcas.DevuelveMarca(1), std::nullopt) << why;
    // One error for each damaged file, and it must name the path.
    ASSERT_EQ(log.errors.size(), 1u) << why;
    EXPECT_NE(log.errors[0].find(path), std::string::npos) << why << ": " << log.errors[0];

    // Nothing of the damaged file may count. In the row with zero attempts the file claims a time
    // of 100, which would beat 2500 if it were taken over.
    EXPECT_TRUE(marcas.RegistrarCarrera(1, {2500, 2}).nuevoTiempo) << why;
    EXPECT_EQ(eng::files::readAll(path + ".bad"), bytes) << why << ": the damaged file is kept";
    EXPECT_EQ(MejoresMarcas(path).DevuelveMarca(1), (Marca{2500, 2})) << why;
    // The save lies in the same folder and must come through both the load and the setting aside
    // untouched.
    EXPECT_EQ(eng::files::readAll(dir + "/save.dat"), "the save") << why;
  }
}

// The input is in hundredths: 6507 is 65 seconds and 7 hundredths, so 01:05.07, and 30703 is 307
// seconds and 3 hundredths, so 05:07.03. Both show that each field is padded to two digits.
TEST(MejoresMarcas, TheClockReadsLikeTheLevelCompleteScreen) {
  EXPECT_EQ(MejoresMarcas::formatoReloj(0), "00:00.00");
  EXPECT_EQ(MejoresMarcas::formatoReloj(6507), "01:05.07");
  EXPECT_EQ(MejoresMarcas::formatoReloj(30703), "05:07.03");
}

}  // namespace
