// Creating, duplicating, saving and deleting documents, and the reference checks.
#include <gtest/gtest.h>

#include <functional>

#include "data/DataTestContent.h"
#include "support/SmallDisk.h"

using namespace data;
using namespace testing_data;
using engine::Color32;

// Drives a DataManager through creating, saving, duplicating and deleting, then compares three
// views of the result: the in-memory tables and sorted lists, the files under files(), and the
// log. Where a test needs to know what reached the disk, it calls DestroyInstance and then Create,
// which loads the library again as a restart would. Stories and scenes sit in static tables of
// DataManager, the other documents in the instance. The built-in content is a character, HERO, and
// one background with two tiles, so a tileTable of size 2 means no custom tile is left.
class LifecycleTest : public StoreTest {
 protected:
  std::string CharFile(const Guid& id) const { return "myCharacters/" + id.ToString() + ".character"; }
  std::string TileFile(const Guid& id) const { return "myBackgrounds/tiles/" + id.ToString() + ".json"; }
  // Adds the extension, because a tile's frame names are stored without one. Character frame names
  // already end in ".frame", so the tests append those to their folder as they are.
  std::string TileFrameFile(const std::string& frame) const { return "myBackgrounds/tiles/images/" + frame + ".txt"; }

  // A saved story with one saved scene on `background` that lists `character`.
  StoryPtr MakeStory(DataManager& dm, const Guid& character, const Guid& background) {
    auto story = std::make_shared<StoryData>();
    story->guid = Guid::NewGuid();
    story->name = "Tale";
    story->characters.push_back(character);
    // CreateNewScene also puts the scene in the static sceneTable, so later lookups by the id in
    // story->scenes find this same scene.
    ScenePtr scene = dm.CreateNewScene();
    scene->background = background;
    // Neither id is looked up here, so callers may pass a fresh or empty Guid when a test doesn't
    // need a real character or background.
    scene->actorData.Set(character, ActorData{});
    story->scenes.push_back(scene->guid);
    // The scene is written before the story that names it, so the story file does not name a scene
    // file that is still to come.
    dm.SaveScene(*scene);
    dm.SaveStory(story);
    return story;
  }
};

TEST_F(LifecycleTest, NewCharacterIsRegisteredSavedAndReloaded) {
  DataManager& dm = Create();
  CharacterPtr c = dm.CreateNewCustomCharacter();
  EXPECT_EQ(c->name, "New Character");
  EXPECT_EQ(dm.sortedCharacterList, std::vector<Guid>{c->guid});
  // Frames are named by the character's id and their index, 0 to 3, so this is the last of the
  // four.
  EXPECT_EQ(c->frames[3], c->guid.ToString() + "_3.frame");
  EXPECT_FALSE(files().Exists(CharFile(c->guid)));  // creation never saves
  // Paints straight into the texture held in the table. SaveCharacter takes the pixels from there,
  // so no separate step hands the picture over.
  dm.GetTexture(c->frames[0])->SetPixel(0, 0, {255, 0, 0, 255});
  ASSERT_TRUE(dm.SaveCharacter(*c));
  const std::string frame0 = files().Read("myCharacters/images/" + c->frames[0]);
  // 13 x 13 pixels of 4 bytes each make 676, with no header in the file.
  ASSERT_EQ(frame0.size(), 676u);
  // The length 8 is needed because the literal contains zero bytes: without it the string would
  // end after the first byte. The second pixel, 32 3c 46 in hex, is the 50, 60, 70 checked after
  // the reload.
  EXPECT_EQ(frame0.substr(0, 8), std::string("\xff\x00\x00\xff\x32\x3c\x46\xff", 8));  // then the template's colour
  EXPECT_EQ(files().Read(CharFile(c->guid)), FileFormat::Write(*c));

  // Drops everything in memory, so the checks below can pass only on what was read back from the
  // files.
  DataManager::DestroyInstance();
  DataManager& again = Create();
  ASSERT_TRUE(again.customCharacters.count(c->guid));
  EXPECT_EQ(again.GetTexture(c->frames[0])->GetPixel(0, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(again.GetTexture(c->frames[0])->GetPixel(1, 0), Color32(50, 60, 70, 255));
}

TEST_F(LifecycleTest, ResavingKeepsTheListPosition) {
  DataManager& dm = Create();
  CharacterPtr first = dm.CreateNewCustomCharacter();
  CharacterPtr second = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*first);
  dm.SaveCharacter(*second);
  // Gives the two files distinct, known times, so the order expected after the reload doesn't
  // depend on how quickly the two saves followed each other.
  files().SetTime(CharFile(first->guid), 1);
  files().SetTime(CharFile(second->guid), 2);
  first->name = "Renamed";
  // This rewrites the older file last. Were the rewrite to count as a new time, the first
  // character would come after the second on reload.
  ASSERT_TRUE(dm.SaveCharacter(*first));
  DataManager::DestroyInstance();
  DataManager& again = Create();
  EXPECT_EQ(again.sortedCharacterList, (std::vector<Guid>{first->guid, second->guid}));
  EXPECT_EQ(again.customCharacters.at(first->guid)->name, "Renamed");
}

TEST_F(LifecycleTest, DeleteCharacterRemovesFilesAndTextures) {
  DataManager& dm = Create();
  CharacterPtr keep = dm.CreateNewCustomCharacter();
  CharacterPtr gone = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*keep);
  dm.SaveCharacter(*gone);
  // A copy of the names, so the checks after the delete don't depend on what happens to the record
  // itself.
  const auto frames = gone->frames;
  dm.DeleteCharacter(*dm.customCharacters.at(gone->guid));  // the table's own record
  EXPECT_FALSE(files().Exists(CharFile(gone->guid)));
  for (const auto& f : frames) {
    EXPECT_FALSE(files().Exists("myCharacters/images/" + f));
    EXPECT_FALSE(dm.textureTable.count(f));
  }
  EXPECT_EQ(dm.sortedCharacterList, std::vector<Guid>{keep->guid});
  // Two saved characters had eight frame files; the four left belong to the one that was kept.
  EXPECT_EQ(files().CountFiles("myCharacters/images"), 4);
  dm.DeleteCharacter(*gone);  // again: files that do not exist are not errors
}

TEST_F(LifecycleTest, CharacterReferencedByAStoryIsNotDeleted) {
  DataManager& dm = Create();
  CharacterPtr c = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*c);
  // The empty background id keeps this test to the character reference alone.
  StoryPtr story = MakeStory(dm, c->guid, Guid::Empty());
  EXPECT_TRUE(dm.CharacterExistsInStory(*c));
  EXPECT_FALSE(dm.TryDeleteCharacter(*c));
  EXPECT_TRUE(files().Exists(CharFile(c->guid)));
  EXPECT_EQ(files().CountFiles("myCharacters/images"), 4);
  EXPECT_TRUE(dm.customCharacters.count(c->guid));

  // Only the story's own character list is emptied, and only in memory. The scene still has an
  // actor with this id, yet the delete now goes through: the check reads the list of the loaded
  // story, not its scenes or its file.
  story->characters.clear();
  EXPECT_TRUE(dm.TryDeleteCharacter(*c));
  EXPECT_FALSE(files().Exists(CharFile(c->guid)));
}

TEST_F(LifecycleTest, BuiltInsAreNeverDeleted) {
  DataManager& dm = Create();
  engine::LogCapture log;
  dm.DeleteCharacter(*dm.GetCharacter(*Guid::Parse(HERO)));
  dm.DeleteBackground(*dm.PremadeBackgrounds[0]);
  EXPECT_TRUE(dm.premadeCharacterTable.count(*Guid::Parse(HERO)));
  EXPECT_TRUE(dm.GetTexture(DataManager::CharacterFrameName(*Guid::Parse(HERO), 0)));
  EXPECT_EQ(dm.tileTable.size(), 2u);
  // One error for each refused delete, the character's and the background's.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

TEST_F(LifecycleTest, TryDeleteOfABuiltInReportsThatNothingWasDeleted) {
  DataManager& dm = Create();
  const Guid hero = *Guid::Parse(HERO);
  // No story exists here, so false doesn't mean "in use": it means nothing was deleted, whatever
  // the reason.
  EXPECT_FALSE(dm.TryDeleteCharacter(*dm.GetCharacter(hero)));
  EXPECT_FALSE(dm.TryDeleteBackground(*dm.PremadeBackgrounds[0]));
  EXPECT_TRUE(dm.premadeCharacterTable.count(hero));
  ASSERT_EQ(dm.PremadeBackgrounds.size(), 1u);
  EXPECT_EQ(dm.tileTable.size(), 2u);
}

TEST_F(LifecycleTest, BackgroundDeletionAndItsReferenceCheck) {
  DataManager& dm = Create();
  BackgroundPtr bg = dm.CreateNewCustomBackground();
  EXPECT_EQ(bg->name, "New Background");
  TilePtr tile = dm.CreateNewTile();
  EXPECT_EQ(tile->name, "Tile");
  ASSERT_EQ(tile->frames.size(), 1u);
  EXPECT_TRUE(files().Exists(TileFile(tile->guid)));  // the new frame saved the tile
  EXPECT_TRUE(files().Exists(TileFrameFile(tile->frames[0])));
  bg->tileset.push_back(tile->guid);
  bg->drawnTiles[5] = tile->guid;
  ASSERT_TRUE(dm.SaveBackground(*bg));

  // A scene that no story lists does not keep the background.
  ScenePtr orphan = dm.CreateNewScene();
  // Set in memory and not saved, which is enough, as the reference check works on the loaded
  // scenes.
  orphan->background = bg->guid;
  EXPECT_FALSE(dm.BackgroundExistsInStory(*bg));

  CharacterPtr c = dm.CreateNewCustomCharacter();
  StoryPtr story = MakeStory(dm, c->guid, bg->guid);
  EXPECT_TRUE(dm.BackgroundExistsInStory(*bg));
  EXPECT_FALSE(dm.TryDeleteBackground(*bg));
  EXPECT_TRUE(files().Exists("myBackgrounds/" + bg->guid.ToString() + ".json"));

  // A story scene id that no longer exists is passed over with a warning.
  story->scenes.insert(story->scenes.begin(), Guid::NewGuid());
  // The missing id went in at the front, so the real scene has moved to index 1. Clearing its
  // background removes the last use by a story; the orphan scene still names the background and
  // must not hold it back.
  DataManager::sceneTable.at(story->scenes[1])->background = Guid::Empty();
  engine::LogCapture log;
  EXPECT_TRUE(dm.TryDeleteBackground(*bg));
  EXPECT_TRUE(log.ContainsSubstring("scene " + story->scenes[0].ToString() + " not found"));
  EXPECT_FALSE(files().Exists("myBackgrounds/" + bg->guid.ToString() + ".json"));
  // The delete runs down the chain: the background's file, then its tile's file, then the tile's
  // frame image, and the matching table entries with them.
  EXPECT_FALSE(files().Exists(TileFile(tile->guid)));
  EXPECT_FALSE(files().Exists(TileFrameFile(tile->frames[0])));
  EXPECT_FALSE(dm.tileTable.count(tile->guid));
  EXPECT_FALSE(dm.textureTable.count(tile->frames[0]));
  EXPECT_TRUE(dm.sortedBGList.empty());
  EXPECT_TRUE(dm.backgroundTable.empty());
}

TEST_F(LifecycleTest, DeleteStoryTakesItsScenesOnly) {
  DataManager& dm = Create();
  CharacterPtr c = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*c);
  BackgroundPtr bg = dm.CreateNewCustomBackground();
  dm.SaveBackground(*bg);
  StoryPtr story = MakeStory(dm, c->guid, bg->guid);
  // Saved but listed by no story, so it shows that deleting a story removes the scenes it lists
  // and not simply every scene.
  ScenePtr other = dm.CreateNewScene();
  dm.SaveScene(*other);
  const Guid sceneId = story->scenes[0];
  ASSERT_TRUE(files().Exists("myStories/scenes/" + sceneId.ToString() + ".scene"));
  dm.DeleteStory(*DataManager::storyTable.at(story->guid));
  EXPECT_FALSE(files().Exists("myStories/" + story->guid.ToString() + ".story"));
  EXPECT_FALSE(files().Exists("myStories/scenes/" + sceneId.ToString() + ".scene"));
  EXPECT_TRUE(files().Exists("myStories/scenes/" + other->guid.ToString() + ".scene"));
  EXPECT_FALSE(DataManager::sceneTable.count(sceneId));
  EXPECT_TRUE(DataManager::storyTable.empty());
  EXPECT_TRUE(dm.sortedStoryList.empty());
  EXPECT_TRUE(files().Exists(CharFile(c->guid)));
  EXPECT_TRUE(files().Exists("myBackgrounds/" + bg->guid.ToString() + ".json"));
}

TEST_F(LifecycleTest, StorySavedTwiceIsListedOnce) {
  DataManager& dm = Create();
  auto story = std::make_shared<StoryData>();
  story->guid = Guid::NewGuid();
  ASSERT_TRUE(dm.SaveStory(story));
  ASSERT_TRUE(dm.SaveStory(story));
  EXPECT_EQ(dm.sortedStoryList.size(), 1u);
  EXPECT_EQ(DataManager::storyTable.size(), 1u);
  // Compares pointers: the table holds the very object that was saved, so later edits through
  // `story` are seen by lookups in the table.
  EXPECT_EQ(DataManager::storyTable.at(story->guid), story);
}

TEST_F(LifecycleTest, DeleteTileFrameKeepsTheOthersInOrder) {
  DataManager& dm = Create();
  TilePtr tile = dm.CreateNewTile();
  // CreateNewTile already made frame 0. This one becomes frame 1, copied from the given picture,
  // and the next call, without a picture, makes frame 2.
  dm.CreateNewTileFrame(*tile, Picture({1, 2, 3, 255}).get());
  dm.CreateNewTileFrame(*tile);
  ASSERT_EQ(tile->frames.size(), 3u);
  EXPECT_EQ(dm.GetTexture(tile->frames[1])->GetPixel(4, 4), Color32(1, 2, 3, 255));
  EXPECT_EQ(files().CountFiles("myBackgrounds/tiles/images"), 3);
  const auto frames = tile->frames;
  dm.DeleteTileFrame(*tile, 1);
  EXPECT_EQ(tile->frames, (std::vector<std::string>{frames[0], frames[2]}));
  EXPECT_EQ(files().CountFiles("myBackgrounds/tiles/images"), 2);
  EXPECT_FALSE(files().Exists(TileFrameFile(frames[1])));
  EXPECT_TRUE(dm.GetTexture(frames[1]));  // the image stays in the table
  // The tile's file must have been rewritten with the two remaining names; otherwise the next load
  // would look for the deleted image.
  EXPECT_EQ(files().Read(TileFile(tile->guid)), FileFormat::Write(*tile));
  engine::LogCapture log;
  // Two frames are left, at 0 and 1, so index 2 is now just past the end. It is refused with an
  // error and the list stays as it was.
  dm.DeleteTileFrame(*tile, 2);
  EXPECT_EQ(tile->frames.size(), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(LifecycleTest, SaveTileOfNoTileIsAProgrammingError) {
  DataManager& dm = Create();
  try {
    dm.SaveTile(nullptr);
    // Reached only if nothing was thrown. An exception of another type would pass the handler
    // below and fail the test as well.
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "tile");
  }
}

TEST_F(LifecycleTest, DuplicatedBuiltInBackgroundSharesNothing) {
  DataManager& dm = Create();
  // Give the two-frame tile a third frame in the same built-in record, as a tile editor would.
  const BackgroundPtr source = dm.PremadeBackgrounds[0];
  const TilePtr animated = dm.tileTable.at(source->tileset[0]);
  animated->frames.push_back("third-frame");
  // This frame is only in the texture table, with no file behind it, so the duplicate has to take
  // its pixels from memory.
  dm.textureTable["third-frame"] = Picture({7, 7, 7, 255});
  // Puts the second tile on the grid, so the cell check below has a cell that must map to index 1
  // of the copy's tileset.
  source->drawnTiles[100] = source->tileset[1];

  BackgroundPtr copy = dm.DuplicateBackground(*source);
  EXPECT_EQ(copy->name, "Copy of Park");
  EXPECT_EQ(copy->skyColor, source->skyColor);
  EXPECT_EQ(dm.sortedBGList, std::vector<Guid>{copy->guid});
  ASSERT_EQ(copy->tileset.size(), 2u);
  // Collects the frame names of both source tiles, so a copied frame is checked against all of
  // them and not just its counterpart.
  std::set<std::string> sourceFrames;
  for (const Guid& id : source->tileset)
    for (const auto& f : dm.tileTable.at(id)->frames) sourceFrames.insert(f);
  for (size_t t = 0; t < 2; ++t) {
    const TilePtr from = dm.tileTable.at(source->tileset[t]);
    const TilePtr to = dm.tileTable.at(copy->tileset[t]);
    EXPECT_NE(to->guid, from->guid);
    ASSERT_EQ(to->frames.size(), from->frames.size());
    for (size_t k = 0; k < to->frames.size(); ++k) {
      EXPECT_FALSE(sourceFrames.count(to->frames[k]));
      // Different texture objects here, equal pixels on the next line: together they show a real
      // copy and not a second name for one picture.
      EXPECT_NE(dm.GetTexture(to->frames[k]), dm.GetTexture(from->frames[k]));
      EXPECT_EQ(dm.GetTexture(to->frames[k])->Pixels(), dm.GetTexture(from->frames[k])->Pixels()) << t << k;
      EXPECT_TRUE(files().Exists(TileFrameFile(to->frames[k])));
    }
    EXPECT_EQ(files().Read(TileFile(to->guid)), FileFormat::Write(*to));
  }
  // Each drawn cell must name the copy's tile at the same tileset position as the source's. Cell
  // 100 holds source->tileset[1], so the copy must hold copy->tileset[1] there. Taking 1 for
  // whatever isn't tileset[0] relies on the tileset having exactly two tiles, as checked above.
  for (int cell = 0; cell < GRID_CELLS; ++cell) {
    const Guid& s = source->drawnTiles[size_t(cell)];
    const Guid& c = copy->drawnTiles[size_t(cell)];
    if (s.IsEmpty())
      EXPECT_TRUE(c.IsEmpty());
    else
      EXPECT_EQ(c, copy->tileset[s == source->tileset[0] ? 0 : 1]) << cell;
  }
  EXPECT_EQ(files().Read("myBackgrounds/" + copy->guid.ToString() + ".json"), FileFormat::Write(*copy));
  // The pictures match; editing the copy leaves the source alone.
  EXPECT_EQ(DataManager::CreateBackgroundTexture(*copy)->Pixels(), DataManager::CreateBackgroundTexture(*source)->Pixels());
  // Paints over the copy's first frame in memory. If the two shared a texture, the source's pixel
  // would no longer be 0, 200, 0.
  dm.GetTexture(dm.tileTable.at(copy->tileset[0])->frames[0])->Fill({1, 1, 1, 255});
  EXPECT_EQ(dm.GetTexture(animated->frames[0])->GetPixel(0, 0), Color32(0, 200, 0, 255));
  // Deleting the copy deletes only the copy's files.
  const int builtinTiles = 2;
  dm.DeleteBackground(*copy);
  EXPECT_EQ(dm.tileTable.size(), size_t(builtinTiles));
  EXPECT_EQ(files().CountFiles("myBackgrounds/tiles"), 0);
  EXPECT_EQ(files().CountFiles("myBackgrounds/tiles/images"), 0);
  // Index 2 is "third-frame", which could not be loaded again from a file, so finding it shows the
  // delete left the source's table entries alone.
  EXPECT_TRUE(dm.GetTexture(animated->frames[2]));
}

TEST_F(LifecycleTest, DuplicatedCharacterHasItsOwnFrames) {
  DataManager& dm = Create();
  CharacterPtr hero = dm.GetCharacter(*Guid::Parse(HERO));
  CharacterPtr copy = dm.DuplicateCharacter(*hero);
  EXPECT_EQ(copy->name, "Copy of Hero");
  EXPECT_NE(copy->guid, hero->guid);
  EXPECT_FALSE(dm.IsCharacterPremade(copy->guid));
  for (int i = 0; i < 4; ++i) {
    auto a = dm.GetTexture(copy->frames[size_t(i)]);
    auto b = dm.GetTexture(hero->frames[size_t(i)]);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Pixels(), b->Pixels());
    // SaveCharacter isn't called in this test: unlike creating a character, duplicating one writes
    // its files at once.
    EXPECT_TRUE(files().Exists("myCharacters/images/" + copy->frames[size_t(i)]));
  }
}

TEST_F(LifecycleTest, RemoveCharacterFromAllScenesOfTheStory) {
  DataManager& dm = Create();
  // Plain ids with no character behind them: the removal works on the ids in the scenes' actor
  // data and needs no loaded character.
  const Guid c = Guid::NewGuid(), other = Guid::NewGuid();
  StoryPtr story = MakeStory(dm, c, Guid::Empty());
  ScenePtr scene = DataManager::sceneTable.at(story->scenes[0]);
  scene->actorData.Set(other, ActorData{});
  // Has an actor with the same id but is not listed by the story, so it must keep it.
  ScenePtr elsewhere = dm.CreateNewScene();
  elsewhere->actorData.Set(c, ActorData{});
  story->scenes.push_back(Guid::NewGuid());  // missing: warned and passed over
  engine::LogCapture log;
  dm.RemoveCharacterFromAllScenes(*story, c);
  EXPECT_FALSE(scene->actorData.Contains(c));
  EXPECT_TRUE(scene->actorData.Contains(other));
  EXPECT_TRUE(elsewhere->actorData.Contains(c));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(LifecycleTest, FailedSaveIsReportedAndLosesNothing) {
  DataManager& dm = Create();
  CharacterPtr c = dm.CreateNewCustomCharacter();
  ASSERT_TRUE(dm.SaveCharacter(*c));
  const std::string before = files().Read(CharFile(c->guid));
  // The character file's place is taken by a folder: the replace step fails, even as root.
  StoryPtr story = std::make_shared<StoryData>();
  story->guid = Guid::NewGuid();
  // The "x" inside makes the folder non-empty, so a file can't be renamed over it. Only the last
  // step of the save fails, after the temporary file has been written.
  std::filesystem::create_directories(files() / ("myStories/" + story->guid.ToString() + ".story/x"));
  engine::LogCapture log;
  EXPECT_FALSE(dm.SaveStory(story));
  EXPECT_TRUE(log.ContainsSubstring("Failed to write " + (files() / ("myStories/" + story->guid.ToString() + ".story"))));
  EXPECT_EQ(files().CountFiles("myStories"), 0);  // no temporary file left behind

  // The whole characters folder is a file: nothing can be written, the call says so.
  std::filesystem::remove_all(files() / "myCharacters");
  files().Write("myCharacters", "not a folder");
  // Forgets the story's errors, so the count below can only come from the character save.
  log.Clear();
  c->name = "Changed";
  EXPECT_FALSE(dm.SaveCharacter(*c));
  EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(files().Read("myCharacters"), "not a folder");
  (void)before;
}

// Hand-edited files may name another document's frames, tiles or scenes, or a built-in's: a
// delete takes only what no other loaded document names.
TEST_F(LifecycleTest, DeletesLeaveWhatOtherDocumentsName) {
  // The ids are made once, outside writeLibrary, so every row gets the same library and the paths
  // and ids in the table stay valid however often the files are written again.
  const Guid a = Guid::NewGuid(), e = Guid::NewGuid();
  const Guid t1 = Guid::NewGuid(), t2 = Guid::NewGuid(), t3 = Guid::NewGuid(), tx = Guid::NewGuid(),
             td = Guid::NewGuid();
  const Guid b1 = Guid::NewGuid(), b2 = Guid::NewGuid(), bp = Guid::NewGuid();
  const Guid s1 = Guid::NewGuid(), s2 = Guid::NewGuid(), n1 = Guid::NewGuid(), n2 = Guid::NewGuid();
  const std::string a0 = DataManager::CharacterFrameName(a, 0), hero0 = DataManager::CharacterFrameName(*Guid::Parse(HERO), 0);
  const std::string e2 = DataManager::CharacterFrameName(e, 2), e3 = DataManager::CharacterFrameName(e, 3);
  const Guid parkTile = park.tileset[0];
  // Read from the resources because no DataManager exists yet when the table of rows is built.
  const std::vector<std::string> parkFrames =
      FileFormat::ReadTile(storage.resources().Read("myBackgrounds/tiles/" + parkTile.ToString() + ".json"))->frames;

  auto charFrame = [](const std::string& f) { return "myCharacters/images/" + f; };
  auto bgFile = [](const Guid& id) { return "myBackgrounds/" + id.ToString() + ".json"; };
  auto storyFile = [](const Guid& id) { return "myStories/" + id.ToString() + ".story"; };
  auto sceneFile = [](const Guid& id) { return "myStories/scenes/" + id.ToString() + ".scene"; };
  auto writeLibrary = [&] {
    auto character = [&](const Guid& id, std::array<std::string, 4> frames) {
      CharacterData c;
      c.guid = id;
      c.frames = frames;
      files().Write(CharFile(id), FileFormat::Write(c));
    };
    for (int i = 0; i < 4; ++i) files().Write(charFrame(DataManager::CharacterFrameName(a, i)), FrameBytes({1, 1, 1, 255}));
    character(a, {a0, DataManager::CharacterFrameName(a, 1), DataManager::CharacterFrameName(a, 2),
                  DataManager::CharacterFrameName(a, 3)});
    // Only the last two frames get files of this character's own; its first two slots name a frame
    // of `a` and one of the built-in hero.
    for (const std::string& f : {e2, e3}) files().Write(charFrame(f), FrameBytes({2, 2, 2, 255}));
    character(e, {a0, hero0, e2, e3});
    auto tile = [&](const Guid& id, std::vector<std::string> frames) {
      TileData t;
      t.guid = id;
      t.frames = frames;
      files().Write(TileFile(id), FileFormat::Write(t));
      for (const std::string& f : frames) files().Write(TileFrameFile(f), FrameBytes({3, 3, 3, 255}));
    };
    tile(t1, {"f1"});
    tile(t2, {"f2"});
    tile(t3, {"f3"});
    // Shares "f1" with t1. It is in no background's tileset, so its row tests the sharing of
    // frames between tiles and nothing else.
    tile(tx, {"fx", "f1"});
    // Removing index 1 leaves {"fd"}, so the image file is still named by the same tile and must
    // stay.
    tile(td, {"fd", "fd"});
    auto background = [&](const Guid& id, std::vector<Guid> tileset) {
      BackgroundData bg;
      bg.guid = id;
      bg.tileset = tileset;
      files().Write(bgFile(id), FileFormat::Write(bg));
    };
    background(b1, {t1});
    background(b2, {t1, t2});
    background(bp, {parkTile, t3});
    auto story = [&](const Guid& id, std::vector<Guid> scenes) {
      StoryData s;
      s.guid = id;
      s.scenes = scenes;
      files().Write(storyFile(id), FileFormat::Write(s));
      for (const Guid& scene : scenes) {
        SceneData n;
        n.guid = scene;
        files().Write(sceneFile(scene), FileFormat::Write(n));
      }
    };
    // Both stories list n1 and only the second lists n2. Deleting the second may therefore take n2
    // but not n1.
    story(s1, {n1});
    story(s2, {n1, n2});
  };

  struct Row {
    const char* what;
    // Looks its document up by id when called, since each row loads a new DataManager and the
    // records don't exist when the table is built.
    std::function<bool(DataManager&)> remove;
    // What the call must return: false where the delete is refused because the tile is built in or
    // a story still names the scene.
    bool removed;
    std::vector<std::string> gone, kept;  // files
    std::vector<std::string> keptFrames;  // frame names that keep their image
    std::vector<Guid> keptIds;            // tiles and scenes still loaded
  };
  // Take the first row: deleting `e` removes its document and the images e2 and e3, which nothing
  // else names. a0 stays because `a` names it, and hero0 because the built-in character does.
  const std::vector<Row> table = {
      {"a character naming another's frame and a built-in's",
       [&](DataManager& dm) { return dm.DeleteCharacter(*dm.customCharacters.at(e)); }, true,
       {CharFile(e), charFrame(e2), charFrame(e3)}, {charFrame(a0)}, {a0, hero0}, {}},
      {"a background naming another background's tile",
       [&](DataManager& dm) { return dm.DeleteBackground(*dm.backgroundTable.at(b2)); }, true,
       {bgFile(b2), TileFile(t2), TileFrameFile("f2")}, {TileFile(t1), TileFrameFile("f1")}, {"f1"}, {t1}},
      {"a background naming a built-in tile", [&](DataManager& dm) { return dm.DeleteBackground(*dm.backgroundTable.at(bp)); },
       true, {bgFile(bp), TileFile(t3), TileFrameFile("f3")}, {}, parkFrames, {parkTile}},
      {"a tile naming another tile's frame", [&](DataManager& dm) { return dm.DeleteTile(*dm.tileTable.at(tx)); }, true,
       {TileFile(tx), TileFrameFile("fx")}, {TileFrameFile("f1")}, {"f1"}, {t1}},
      {"a tile naming its frame twice", [&](DataManager& dm) { return dm.DeleteTileFrame(*dm.tileTable.at(td), 1); }, true,
       {}, {TileFile(td), TileFrameFile("fd")}, {"fd"}, {td}},
      {"a built-in tile on its own", [&](DataManager& dm) { return dm.DeleteTile(*dm.tileTable.at(parkTile)); }, false, {},
       {}, parkFrames, {parkTile}},
      {"a story naming another story's scene", [&](DataManager& dm) { return dm.DeleteStory(*DataManager::storyTable.at(s2)); },
       true, {storyFile(s2), sceneFile(n2)}, {sceneFile(n1)}, {}, {n1}},
      {"a scene a story still names", [&](DataManager& dm) { return dm.DeleteScene(*DataManager::sceneTable.at(n1)); },
       false, {}, {sceneFile(n1)}, {}, {n1}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.what);
    for (const char* top : {"myCharacters", "myBackgrounds", "myStories"}) std::filesystem::remove_all(files() / top);
    // Must come before Create, which loads the library. The folders are cleared first because the
    // row before has deleted some of the files.
    writeLibrary();
    DataManager& dm = Create();
    EXPECT_EQ(row.remove(dm), row.removed);
    for (const std::string& f : row.gone) EXPECT_FALSE(files().Exists(f)) << f;
    for (const std::string& f : row.kept) EXPECT_TRUE(files().Exists(f)) << f;
    for (const std::string& f : row.keptFrames) EXPECT_TRUE(dm.GetTexture(f)) << f;
    // keptIds mixes tiles and scenes, so an id counts as kept when either table has it.
    for (const Guid& id : row.keptIds) EXPECT_TRUE(dm.tileTable.count(id) || DataManager::sceneTable.count(id)) << id.ToString();
    DataManager::DestroyInstance();
  }
}

// The document goes before the files it names: when it cannot be deleted, they all stay.
TEST_F(LifecycleTest, AFailedDeleteKeepsWhatTheDocumentNames) {
  DataManager& dm = Create();
  CharacterPtr c = dm.CreateNewCustomCharacter();
  ASSERT_TRUE(dm.SaveCharacter(*c));
  // The story gets a fresh character id and not the one of `c`. Were `c` in the story,
  // TryDeleteCharacter would refuse because of the reference and the disk failure would not be
  // tested.
  StoryPtr story = MakeStory(dm, Guid::NewGuid(), Guid::Empty());
  // A folder in each document's place cannot be unlinked, not even by root.
  for (const std::string& doc : {CharFile(c->guid), "myStories/" + story->guid.ToString() + ".story"}) {
    std::filesystem::remove(files() / doc);
    std::filesystem::create_directories(files() / (doc + "/x"));
  }
  engine::LogCapture log;
  EXPECT_FALSE(dm.TryDeleteCharacter(*c));
  EXPECT_EQ(files().CountFiles("myCharacters/images"), 4);
  for (const std::string& frame : c->frames) EXPECT_TRUE(dm.GetTexture(frame));
  EXPECT_TRUE(dm.customCharacters.count(c->guid));
  EXPECT_FALSE(dm.DeleteStory(*story));
  EXPECT_TRUE(files().Exists("myStories/scenes/" + story->scenes[0].ToString() + ".scene"));
  EXPECT_TRUE(DataManager::storyTable.count(story->guid));
  // One error for each of the two failed deletes.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
}

// On a full disk the tile cannot be saved without the frame, so the frame and its file stay.
TEST_F(LifecycleTest, DeleteTileFrameOnAFullDiskKeepsTheFrame) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "The browser build has no file-size limit (setrlimit does nothing) to fill the disk with";
#endif
  DataManager& dm = Create();
  TilePtr tile = dm.CreateNewTile();
  dm.CreateNewTileFrame(*tile);
  dm.CreateNewTileFrame(*tile);
  const auto frames = tile->frames;
  const std::string before = files().Read(TileFile(tile->guid));
  bool deleted = false;
  {
    // The limit lasts as long as this object, hence the inner block: the checks after it run with
    // the disk back to normal.
    testing_support::SmallDisk disk(16);  // less than any tile file: every write fails part-way
    deleted = dm.DeleteTileFrame(*tile, 1);
  }
  EXPECT_FALSE(deleted);
  // The same names in the same order: a save that fails must leave the list in memory unchanged
  // too, or it would disagree with the file.
  EXPECT_EQ(tile->frames, frames);
  EXPECT_TRUE(files().Exists(TileFrameFile(frames[1])));
  // The old file is still whole although the write failed part-way, so the tile on disk goes on
  // naming three frames that exist.
  EXPECT_EQ(files().Read(TileFile(tile->guid)), before);
}
