// Background and scene pictures, frame lookup.
#include <climits>

#include <gtest/gtest.h>

#include "data/DataTestContent.h"

using namespace data;
using namespace testing_data;
using engine::Color32;

// Checks pictures the store builds in memory, reading back single pixels whose place follows from
// a grid of 13 by 13 cells, each 13 pixels wide and high. Each test that needs a store obtains one
// through Create(), then changes textures or tables inside it, and these changes show up in the
// picture composed afterwards. Background pictures come from a static call, while scene pictures
// are made by the store and put character frames over a background. Pixel (x, y) lies in cell (x /
// 13, y / 13).
class PicturesTest : public StoreTest {};

TEST_F(PicturesTest, CreateTextureFillsAndMarksForUpload) {
  auto t = DataManager::CreateTexture(3, 2, {1.0f, 0.0f, 0.5f, 1.0f});
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  // The float channel 0.5 becomes 128: 0.5 * 255 = 127.5, rounded up rather than cut to 127.
  for (const Color32& p : t->Pixels()) EXPECT_EQ(p, Color32(255, 0, 128, 255));
  EXPECT_GT(t->Version(), 1u);
}

TEST_F(PicturesTest, BackgroundPictureSkyAndTiles) {
  DataManager& dm = Create();
  BackgroundData empty;
  empty.skyColor = {10, 20, 30, 255};
  auto sky = DataManager::CreateBackgroundTexture(empty);
  // 13 cells of 13 pixels give 169 on each side.
  ASSERT_EQ(sky->width(), 169);
  ASSERT_EQ(sky->height(), 169);
  for (const Color32& p : sky->Pixels()) ASSERT_EQ(p, Color32(10, 20, 30, 255));

  // Tile a: pixel (0,0) alpha 254, (1,0) alpha 255, (2,0) transparent. Tile b: its first frame
  // has no image. Cell (2, 1) holds a tile that is not in the table.
  TilePtr a = dm.CreateNewTile();
  auto image = dm.GetTexture(a->frames[0]);
  // GetTexture hands out the stored texture itself, so these edits are what the background picture
  // later reads.
  image->Fill({200, 100, 50, 255});
  image->SetPixel(0, 0, {1, 2, 3, 254});
  image->SetPixel(2, 0, {0, 0, 0, 0});
  // The raw pointer is good for this call only, as the temporary picture lives until the end of
  // the statement.
  dm.CreateNewTileFrame(*a, Picture({9, 9, 9, 255}).get());  // frame 1 is never shown
  TilePtr b = dm.CreateNewTile();
  // The key stays in the table with a null image, which is a different case from a tile that is
  // unknown.
  dm.textureTable[b->frames[0]] = nullptr;
  BackgroundData bg;
  bg.skyColor = {10, 20, 30, 40};
  bg.tileset = {a->guid, b->guid};
  // Cells are stored row by row, so cell (3, 1) is index 16 and its top left pixel is (3 * 13, 1 *
  // 13) = (39, 13).
  bg.drawnTiles[1 * 13 + 3] = a->guid;  // cell (3, 1)
  bg.drawnTiles[0] = b->guid;
  bg.drawnTiles[1 * 13 + 2] = Guid::NewGuid();
  auto pic = DataManager::CreateBackgroundTexture(bg);
  const Color32 s{10, 20, 30, 40};
  // The sky replaces the pixel whole, its own alpha of 40 included; nothing is blended here.
  EXPECT_EQ(pic->GetPixel(39, 13), s);                         // alpha 254 becomes sky
  EXPECT_EQ(pic->GetPixel(40, 13), Color32(200, 100, 50, 255));  // alpha 255 stays
  EXPECT_EQ(pic->GetPixel(41, 13), s);
  // Pixel (51, 25) is the last one of cell (3, 1); column 52 already belongs to cell (4, 1).
  EXPECT_EQ(pic->GetPixel(39 + 12, 13 + 12), Color32(200, 100, 50, 255));
  EXPECT_EQ(pic->GetPixel(52, 13), s);  // next cell
  EXPECT_EQ(pic->GetPixel(0, 0), s);    // tile without image
  EXPECT_EQ(pic->GetPixel(26, 13), s);  // unknown tile
  EXPECT_NE(pic, DataManager::CreateBackgroundTexture(bg));  // never cached
}

TEST_F(PicturesTest, SceneWithoutBackgroundShowsPlacedCharactersOnly) {
  DataManager& dm = Create();
  const Guid hero = *Guid::Parse(HERO), pal = *Guid::Parse(PAL);
  SceneData scene;
  ActorData placed;
  placed.inScene = true;
  // Its inScene is left at the default, so the pal must not appear although cell (5, 5) is inside
  // the grid.
  ActorData offGrid;
  offGrid.startX = 5;
  offGrid.startY = 5;
  scene.actorData.Set(hero, placed);
  scene.actorData.Set(pal, offGrid);
  // One transparent pixel in the hero's frame 0 shows that transparency reaches the scene picture.
  dm.GetTexture(DataManager::CharacterFrameName(hero, 0))->SetPixel(12, 12, {0, 0, 0, 0});
  auto pic = dm.CreateSceneTexture(scene);
  ASSERT_EQ(pic->width(), 169);
  for (int y = 0; y < 169; ++y)
    for (int x = 0; x < 169; ++x) {
      const bool inHero = x < 13 && y < 13 && !(x == 12 && y == 12);
      ASSERT_EQ(pic->GetPixel(x, y), inHero ? Color32(200, 10, 10, 255) : Color32(0, 0, 0, 0)) << x << "," << y;
    }
}

TEST_F(PicturesTest, SceneOverBackgroundBlendsAndLaterActorsDrawOnTop) {
  DataManager& dm = Create();
  const Guid hero = *Guid::Parse(HERO), pal = *Guid::Parse(PAL);
  auto palFrame = dm.GetTexture(DataManager::CharacterFrameName(pal, 0));
  palFrame->Fill({0, 0, 0, 0});
  palFrame->SetPixel(0, 0, {0, 0, 255, 255});
  palFrame->SetPixel(1, 0, {255, 255, 255, 128});
  SceneData scene;
  scene.background = park.guid;
  ActorData at{};
  at.startX = 6;
  at.startY = 2;
  at.inScene = true;
  scene.actorData.Set(hero, at);
  // Both actors share cell (6, 2), whose top left pixel is (78, 26). The pal is set after the hero
  // and so is drawn over him.
  scene.actorData.Set(pal, at);
  auto pic = dm.CreateSceneTexture(scene);
  auto bgPic = DataManager::CreateBackgroundTexture(park);
  EXPECT_EQ(pic->GetPixel(0, 0), bgPic->GetPixel(0, 0));
  EXPECT_EQ(pic->GetPixel(78, 26), Color32(0, 0, 255, 255));  // pal over hero
  // With alpha 128 the red channel is 200 + 55 * 128 / 255 = 227.6, rounded to 228, and green and
  // blue are 10 + 245 * 128 / 255 = 133.
  EXPECT_EQ(pic->GetPixel(79, 26), Color32(228, 133, 133, 255));  // half white over hero's red
  EXPECT_EQ(pic->GetPixel(80, 26), Color32(200, 10, 10, 255));

  // A background that no longer exists: no background, with the lookup's warning.
  scene.background = Guid::NewGuid();
  engine::LogCapture log;
  auto bare = dm.CreateSceneTexture(scene);
  EXPECT_EQ(bare->GetPixel(0, 0), Color32(0, 0, 0, 0));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(PicturesTest, GetCharacterFrame) {
  DataManager& dm = Create();
  const Guid hero = *Guid::Parse(HERO);
  engine::LogCapture log;
  // The two values just outside the valid range 0 to 3. Clearing the log in each round keeps the
  // first message from satisfying the second check.
  for (int bad : {4, -1}) {
    EXPECT_FALSE(dm.GetCharacterFrame(hero, bad));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Invalid frame number. Valid character frames are 0,1,2,3"));
    log.Clear();
  }
  EXPECT_EQ(dm.GetCharacterFrame(hero, 3), dm.GetTexture(hero.ToString() + "_3.frame"));
  EXPECT_FALSE(dm.GetCharacterFrame(Guid::NewGuid(), 0));
  EXPECT_TRUE(log.ContainsSubstring("Failed to find character of ID"));
}

TEST_F(PicturesTest, ActorsOutsideTheGridDrawNothingWhateverTheirCell) {
  DataManager& dm = Create();
  const Guid hero = *Guid::Parse(HERO);
  // Positions come from scene files; any int may be stored there.
  const std::pair<int, int> cells[] = {{13, 0}, {0, 13}, {-1, 0}, {0, -1}, {INT_MAX, 0}, {0, INT_MAX}, {INT_MIN, INT_MIN},
                                       {INT_MAX / 13 + 1, 0}, {INT_MIN / 13 - 1, 5}};
  // The first cells lie one step outside the grid. INT_MAX / 13 + 1 is 165191050, and 13 times
  // that is 2147483650, just too large for an int, so the range has to be checked before a cell is
  // turned into pixels.
  for (const auto& [x, y] : cells) {
    // Without a background the picture starts fully transparent, so a single coloured pixel would
    // betray the actor.
    SceneData scene;
    ActorData at;
    at.startX = x;
    at.startY = y;
    at.inScene = true;
    scene.actorData.Set(hero, at);
    auto pic = dm.CreateSceneTexture(scene);
    for (const Color32& p : pic->Pixels()) ASSERT_EQ(p, Color32(0, 0, 0, 0)) << x << "," << y;
  }
}
