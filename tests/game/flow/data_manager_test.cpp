/*
 * Runs a DataManager against a save.dat in a fresh folder and compares the bytes on disk with what
 * GameData::serialize gives. Adding the component is what loads the file, so a test that needs a
 * certain save writes it first, then adds the component and looks at its values, the file and the
 * log. A changed world number or rate flag writes the file again. resetWorld() plays a restart of
 * the program: it drops the world but leaves the folder, and references to its components must not
 * be used after it.
 */
#include "engine/core/files.hpp"
#include "game/flow/DataManager.hpp"
#include "game/flow/GameData.hpp"
#include "game/flow/LocalizationGame.hpp"
#include "game/flow/flow_fixture.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace {

using flowtest::FlowTest;

class DataManagerTest : public FlowTest {
 protected:
  std::string savePath() const { return dataDir + "/save.dat"; }
  // commit() hands the object to the world, which is when the component starts up and reads the
  // file; the reference comes back with the loading done.
  DataManager& addDataManager() {
    eng::Object& o = make("DataManager");
    DataManager& d = o.addComponent<DataManager>();
    commit();
    return d;
  }
  // Any size: the damaged files of the tests go far past what the game reads.
  static std::string contents(const std::string& path) {
    // The limit of 1 << 25 is 33,554,432 bytes, above the 16,000,000 of the largest damaged file.
    // A missing file gives a text no save can equal, so a comparison fails cleanly.
    return eng::files::readAll(path, std::size_t{1} << 25).value_or("<no file>");
  }
  std::string saved() const { return contents(savePath()); }
};

TEST_F(DataManagerTest, FirstRunCreatesTheFileWithWorldOne) {
  DataManager& d = addDataManager();
  EXPECT_TRUE(log.said("File not found"));
  EXPECT_EQ(saved(), GameData(1, false).serialize());
  EXPECT_EQ(d.DevuelveMundo(), 1);
  EXPECT_FALSE(d.DevuelveRateMostrado());
}

TEST_F(DataManagerTest, SavedValuesSurviveARestartOfTheProgram) {
  addDataManager().AsignarMundo(4);
  addDataManager();  // a copy in the same run is dropped; the kept one holds the values
  resetWorld();
  DataManager& again = addDataManager();
  EXPECT_EQ(again.DevuelveMundo(), 4);
  again.AsignarRateMostrado(true);
  EXPECT_EQ(saved(), GameData(4, true).serialize());
}

TEST_F(DataManagerTest, WritesOnlyWhenASavedValueChanges) {
  DataManager& d = addDataManager();
  d.AsignarMundo(5);
  EXPECT_EQ(saved(), GameData(5, false).serialize());
  // With the file gone, a write of even the same bytes would show, because it would bring the file
  // back.
  std::filesystem::remove(savePath());
  d.AsignarMundo(5);
  d.AsignarRateMostrado(false);
  // Attempts and the death flag are not part of the record, which is built from the world and the
  // rate flag alone.
  d.SumarIntentos(1);
  d.AsignarMuerto(true);
  EXPECT_FALSE(eng::files::exists(savePath())) << "nothing saved changed, nothing should be written";
  d.AsignarMundo(6);
  EXPECT_EQ(saved(), GameData(6, false).serialize());
}

TEST_F(DataManagerTest, AnUnreadableFileKeepsTheDefaultsAndIsSetAsideAtTheNextSave) {
  // A torn record, and a 16 MB file whose class record claims 16 million members (read no further
  // than the size cap).
  std::string huge = GameData(3, true).serialize();
  // The four bytes after the class name hold the member count, low byte first: 0x00F42400 is
  // 16,000,000. The explicit length 4 is needed because the string starts with a zero byte.
  huge.replace(huge.find("GameData") + 8, 4, std::string("\x00\x24\xF4\x00", 4));
  huge.resize(16'000'000, '\x01');
  for (const std::string& damaged : {GameData(3, true).serialize().substr(0, 30), huge}) {
    SCOPED_TRACE(damaged.size());
    resetWorld();
    // Clears what the round before set aside, so the later checks see this round's file.
    std::filesystem::remove(savePath() + ".bad");
    log.errors.clear();
    ASSERT_TRUE(eng::files::writeAtomically(savePath(), damaged));
    DataManager& d = addDataManager();
    EXPECT_EQ(d.DevuelveMundo(), 1);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("save.dat"), std::string::npos) << log.errors[0];
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing 16 MB.
    EXPECT_TRUE(saved() == damaged) << "loading alone must not touch the file";

    d.AsignarMundo(2);
    EXPECT_EQ(saved(), GameData(2, false).serialize());
    EXPECT_TRUE(contents(savePath() + ".bad") == damaged);
    EXPECT_TRUE(log.said("now save.dat.bad"));
    // The file replaced by this save is the whole one for world 2; setting that aside too would
    // overwrite the damaged bytes.
    d.AsignarMundo(3);
    EXPECT_TRUE(contents(savePath() + ".bad") == damaged) << "set aside once only";
  }
}

// The game never saves past world 7 (the end of the game); a save from elsewhere that does is read
// as the end, with a warning, so that the menu still leads somewhere. The file waits for the next save.
TEST_F(DataManagerTest, AWorldPastTheLastIsReadAsTheLastWithAWarning) {
  // The first world past the last, and the largest 32-bit int.
  for (const int world : {8, 2147483647}) {
    SCOPED_TRACE(world);
    resetWorld();
    const std::string file = GameData(world, true).serialize();
    ASSERT_TRUE(eng::files::writeAtomically(savePath(), file));
    DataManager& d = addDataManager();
    EXPECT_EQ(d.DevuelveMundo(), GameData::kLastWorld);
    EXPECT_TRUE(d.DevuelveRateMostrado());
    EXPECT_TRUE(log.said("world " + std::to_string(world) + " is past the last one; playing from world 7"));
    EXPECT_EQ(saved(), file);
    // The flag was loaded as true, so this is a change and saves; the world goes out as the 7 it
    // was read as.
    d.AsignarRateMostrado(false);
    EXPECT_EQ(saved(), GameData(7, false).serialize());
  }
}

TEST_F(DataManagerTest, AtStartAWholeSaveAKillLeftInItsTemporaryIsKeptAndATornOneRemoved) {
  const std::string newer = GameData(4, true).serialize();
  // The second temporary lacks its last byte, which is enough to make it torn.
  for (const std::string& temp : {newer, newer.substr(0, newer.size() - 1)}) {
    SCOPED_TRACE(temp.size());
    resetWorld();
    ASSERT_TRUE(eng::files::writeAtomically(savePath(), GameData(3, false).serialize()));
    // Puts the save a minute back, so that the temporary is plainly the newer one even where file
    // times are coarse.
    std::filesystem::last_write_time(savePath(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // the load.
    std::ofstream(savePath() + ".tmp-q9Rt2w", std::ios::binary) << temp;
    DataManager& d = addDataManager();
    // The whole temporary wins with world 4 and the flag set; the torn one leaves the save's world
    // 3 and no flag.
    EXPECT_EQ(d.DevuelveMundo(), temp == newer ? 4 : 3);
    EXPECT_EQ(d.DevuelveRateMostrado(), temp == newer);
    for (const auto& e : std::filesystem::directory_iterator(dataDir))
      EXPECT_EQ(e.path().filename(), "save.dat") << "nothing but the save is left";
  }
}

TEST_F(DataManagerTest, AWriteErrorIsLoggedAndTheGameGoesOn) {
  std::filesystem::create_directories(savePath());  // a folder where the file should be
  DataManager& d = addDataManager();
  d.AsignarMundo(2);
  EXPECT_EQ(d.DevuelveMundo(), 2);
  EXPECT_FALSE(log.errors.empty());
  frames(2);
}

TEST_F(DataManagerTest, OneInstanceSurvivesSceneLoadsAndCopiesRemoveThemselves) {
  DataManager& kept = addDataManager();
  kept.SumarIntentos(2);
  addDataManager();
  EXPECT_EQ(world().findByType<DataManager>(), &kept);
  frames(1);
  EXPECT_EQ(world().findAllByType<DataManager>().size(), 1u);
  ASSERT_TRUE(world().loadSceneNow("Destino"));
  // An ASSERT, because the next line reads through the reference and may do so only if the object
  // is still there.
  ASSERT_EQ(world().findByType<DataManager>(), &kept);
  // The count starts at 1, so adding 2 gives 3; a fresh instance would say 1.
  EXPECT_EQ(kept.DevuelveIntentos(), 3);
}

TEST_F(DataManagerTest, EveryCopyAppliesTheLanguageBeforeTheSceneTextsAreSet) {
  addDataManager();
  EXPECT_EQ(LocalizationGame::textoPausado, "PAUSED");
  world().preferences().setInt("idioma", 1);
  addDataManager();  // the copy a newly loaded scene brings
  EXPECT_EQ(LocalizationGame::textoPausado, "PAUSADO");
  world().preferences().setInt("idioma", 0);
  addDataManager();
  EXPECT_EQ(LocalizationGame::textoPausado, "PAUSED");
}

}  // namespace
