// Saves on the writer thread (a window's way), where a failure is known only after the save
// returned: nothing on the disk names a picture that failed, a failure nobody was there to hear
// reaches the next editor that listens, and what must wait for a save does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/DataTestContent.h"
#include "engine/BackgroundWriter.h"

using namespace data;
using namespace testing_data;

namespace {

class WriterSavesTest : public StoreTest {
 protected:
  void SetUp() override {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "The browser build has no writer thread";
#endif
    StoreTest::SetUp();
  }
  void TearDown() override {
    engine::BackgroundWriter::SetThreaded(false);
    StoreTest::TearDown();
  }
  // A folder where the file must go: writing it fails.
  void Block(const std::string& relative) const {
    std::filesystem::remove(files() / relative);
    std::filesystem::create_directories(files() / relative);
  }
  void Unblock(const std::string& relative) const { std::filesystem::remove_all(files() / relative); }
  engine::LogCapture log;
};

// A new tile frame whose picture fails, and the tile saved again before anyone heard: the second
// save writes the picture again (it never reached the disk), so the tile on disk never names it.
TEST_F(WriterSavesTest, APictureStillOnItsWayIsWrittenAgainWithTheDocumentNamingIt) {
  DataManager& dm = Create();
  TilePtr tile = dm.CreateNewTile();
  engine::BackgroundWriter::SetThreaded(true);
  const std::string frame = Guid::NewGuid().ToString();
  Block("myBackgrounds/tiles/images/" + frame + ".txt");
  tile->frames.push_back(frame);
  dm.textureTable[frame] = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
  dm.SaveTile(tile);
  dm.SaveTile(tile);
  ASSERT_TRUE(engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS));
  const std::string stored = files().Read("myBackgrounds/tiles/" + tile->guid.ToString() + ".json");
  EXPECT_EQ(stored.find(frame), std::string::npos);

  Unblock("myBackgrounds/tiles/images/" + frame + ".txt");
  dm.SaveTile(tile);
  ASSERT_TRUE(engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS));
  EXPECT_TRUE(files().Exists("myBackgrounds/tiles/images/" + frame + ".txt"));
  EXPECT_NE(files().Read("myBackgrounds/tiles/" + tile->guid.ToString() + ".json").find(frame), std::string::npos);
}

// A delete waits for the saves before it; a failure it hears there, before the editor that saved
// listens, is told to that editor when it does.
TEST_F(WriterSavesTest, AFailureHeardByADeleteReachesTheNextOneWhoListens) {
  DataManager& dm = Create();
  CharacterPtr kept = dm.CreateNewCustomCharacter(), gone = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*gone);
  engine::BackgroundWriter::SetThreaded(true);
  Block("myCharacters/" + kept->guid.ToString() + ".character");
  dm.SaveCharacter(*kept);
  EXPECT_FALSE(dm.DeleteCharacter(*gone));  // an earlier save failed: nothing goes
  EXPECT_TRUE(files().Exists("myCharacters/" + gone->guid.ToString() + ".character"));
  int told = 0;
  dm.WhenSavesFail([&] { ++told; });
  EXPECT_EQ(told, 1);
  dm.WhenSavesFail([&] { ++told; });
  EXPECT_EQ(told, 1);  // once
}

// A tile frame's file goes only once the tile without it is on the disk.
TEST_F(WriterSavesTest, AFrameDeleteWaitsForTheTileWithoutIt) {
  DataManager& dm = Create();
  TilePtr tile = dm.CreateNewTile();
  dm.CreateNewTileFrame(*tile);
  const std::string second = tile->frames[1];
  engine::BackgroundWriter::SetThreaded(true);
  Block("myBackgrounds/tiles/" + tile->guid.ToString() + ".json");
  EXPECT_FALSE(dm.DeleteTileFrame(*tile, 1));
  EXPECT_EQ(tile->frames.size(), 2u);
  EXPECT_TRUE(files().Exists("myBackgrounds/tiles/images/" + second + ".txt"));
}

}  // namespace
