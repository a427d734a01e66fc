// The trash: deleted characters, backgrounds and stories moved aside at their paths, brought
// back to their places with their files' times, the newest thirty kept, what is deleted on its
// own gone for good, and nothing of it read at start-up.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "data/DataTestContent.h"
#include "engine/Files.h"

using namespace data;
using namespace testing_data;

namespace {

// Runs deletions and restores against a real data store in a test folder, then checks both the
// store's tables and the files on disk. A deleted item's files keep their relative paths under a
// folder named by its id, so one path helper serves both places. Destroying the instance and
// calling Create() again over the same folder stands for a restart, which separates what was
// stored from what was only in memory. File times are set by hand so that ordering doesn't depend
// on how fast a test runs, and the file change hook records the order in which paths are touched.
class TrashTest : public StoreTest {
 protected:
  static std::string CharFile(const Guid& id) { return "myCharacters/" + id.ToString() + ".character"; }
  // Prefixes the item's own path, so a character ends up at
  // trash/<id>/myCharacters/<id>.character. For a background or story the id is that of the
  // deleted item, even for the files of its tiles or scenes.
  static std::string InTrash(const Guid& id, const std::string& path) { return "trash/" + id.ToString() + "/" + path; }
  int64_t TimeOf(const std::string& relative) const {
    // Zeroed first because the result of stat is not checked: a missing file then reads as 0 and
    // fails a comparison instead of giving a random time.
    struct stat st {};
    ::stat((files() / relative).c_str(), &st);
    return int64_t(st.st_mtim.tv_sec);
  }
  // Three saved characters, oldest first.
  std::vector<CharacterPtr> ThreeCharacters(DataManager& dm) {
    std::vector<CharacterPtr> out;
    for (int i = 0; i < 3; ++i) {
      CharacterPtr c = dm.CreateNewCustomCharacter();
      c->name = "C" + std::to_string(i);
      dm.SaveCharacter(*c);
      // Must follow the save, which writes the file with the current time. The offsets 0, 10 and
      // 20 seconds give the three a definite order even when all are saved within one second.
      files().SetTime(CharFile(c->guid), i * 10);
      out.push_back(c);
    }
    return out;
  }
};

TEST_F(TrashTest, ADeletedCharacterComesBackToItsPlaceWithItsFilesAndPictures) {
  DataManager& dm = Create();
  auto cast = ThreeCharacters(dm);
  const CharacterPtr gone = cast[1];
  // A pixel painted by hand makes this frame differ from a freshly created one, so the later
  // checks can tell a restored picture from a blank default.
  dm.GetTexture(gone->frames[2])->SetPixel(3, 4, {1, 2, 3, 255});
  dm.GetTexture(gone->frames[2])->Apply();
  dm.SaveCharacter(*gone);
  // The second save renewed the file's time, so the middle place, offset 10, has to be set again.
  files().SetTime(CharFile(gone->guid), 10);
  const std::string document = files().Read(CharFile(gone->guid));
  const std::string frame = files().Read("myCharacters/images/" + gone->frames[2]);
  // Taken from the first frame while the character is still loaded; the trash picture is compared
  // with it below.
  const std::vector<engine::Color32> standing = dm.GetTexture(gone->frames[0])->Pixels();

  // The document goes first, then its frames, each to its own path under trash/<id>/.
  std::vector<std::string> order;
  // The hook holds a reference to the local vector, so it is taken off again right after the call
  // being watched.
  engine::Files::SetChangeHook([&](const std::string& path) { order.push_back(path); });
  ASSERT_TRUE(dm.TryDeleteCharacter(*gone));
  engine::Files::SetChangeHook(nullptr);
  ASSERT_GE(order.size(), 2u);
  // A moved file is reported under the path it leaves. With the document going first, a delete cut
  // short leaves no document naming frames that have already gone.
  EXPECT_EQ(order[0], files() / CharFile(gone->guid));
  EXPECT_FALSE(files().Exists(CharFile(gone->guid)));
  EXPECT_EQ(files().Read(InTrash(gone->guid, CharFile(gone->guid))), document);
  EXPECT_EQ(files().Read(InTrash(gone->guid, "myCharacters/images/" + gone->frames[2])), frame);
  EXPECT_EQ(dm.sortedCharacterList, (std::vector<Guid>{cast[0]->guid, cast[2]->guid}));

  std::vector<Trash::Entry> trash = dm.GetTrash(TrashKind::Character);
  ASSERT_EQ(trash.size(), 1u);
  EXPECT_EQ(trash[0].id, gone->guid);
  EXPECT_EQ(trash[0].name, "C1");
  EXPECT_TRUE(dm.GetTrash(TrashKind::Story).empty());
  // The character has left the store by now, so this picture has to come from the entry itself.
  engine::TexturePtr picture = dm.CreateTrashPicture(trash[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Pixels(), standing);

  // Frames first, the document last (its emptied folders go after); back between the older
  // and the newer, time kept.
  order.clear();
  engine::Files::SetChangeHook([&](const std::string& path) {
    if (std::filesystem::path(path).has_extension()) order.push_back(path);
  });
  ASSERT_TRUE(dm.RestoreFromTrash(gone->guid));
  engine::Files::SetChangeHook(nullptr);
  ASSERT_GE(order.size(), 2u);
  // One more path with an extension is reported after the document's trash path, hence the second
  // to last. Bringing the document back last means it is not in place before its frames are.
  EXPECT_EQ(order[order.size() - 2], files() / InTrash(gone->guid, CharFile(gone->guid)));
  EXPECT_EQ(dm.sortedCharacterList, (std::vector<Guid>{cast[0]->guid, gone->guid, cast[2]->guid}));
  EXPECT_EQ(files().Read(CharFile(gone->guid)), document);
  // SetTime counts from 1700000000, so offset 10 gives this value; a restore that wrote the file
  // anew would show the current time.
  EXPECT_EQ(TimeOf(CharFile(gone->guid)), 1700000010);
  EXPECT_EQ(dm.GetTexture(gone->frames[2])->GetPixel(3, 4), engine::Color32(1, 2, 3, 255));
  EXPECT_FALSE(files().Exists("trash/" + gone->guid.ToString()));
  EXPECT_TRUE(dm.GetTrash(TrashKind::Character).empty());

  // The same order after a restart shows that it comes from what is on disk and not from the list
  // patched in memory.
  DataManager::DestroyInstance();
  DataManager& again = Create();
  EXPECT_EQ(again.sortedCharacterList, (std::vector<Guid>{cast[0]->guid, gone->guid, cast[2]->guid}));
}

TEST_F(TrashTest, NothingInTheTrashIsLoadedAtStartUp) {
  DataManager& dm = Create();
  CharacterPtr c = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*c);
  dm.DeleteCharacter(*c);
  DataManager::DestroyInstance();
  DataManager& again = Create();
  EXPECT_TRUE(again.customCharacters.empty());
  // Looks into the table directly, without requesting the texture, so the check itself cannot
  // cause a load.
  EXPECT_EQ(again.textureTable.count(c->frames[0]), 0u);
  ASSERT_EQ(again.GetTrash(TrashKind::Character).size(), 1u);
  EXPECT_TRUE(again.RestoreFromTrash(c->guid));
  EXPECT_EQ(again.customCharacters.count(c->guid), 1u);
}

TEST_F(TrashTest, ABackgroundTakesItsTilesAlongAndBringsThemBack) {
  DataManager& dm = Create();
  BackgroundPtr bg = dm.DuplicateBackground(park);
  const std::vector<Guid> tiles = bg->tileset;
  ASSERT_EQ(tiles.size(), 2u);
  // Names and picture are noted before the delete, since it takes the tiles out of tileTable.
  const std::string firstFrame = dm.tileTable.at(tiles[0])->frames[0];
  const engine::TexturePtr before = DataManager::CreateBackgroundTexture(*bg);
  ASSERT_TRUE(dm.TryDeleteBackground(*bg));
  EXPECT_EQ(dm.tileTable.count(tiles[0]), 0u);
  EXPECT_TRUE(files().Exists(InTrash(bg->guid, "myBackgrounds/tiles/" + tiles[0].ToString() + ".json")));
  EXPECT_TRUE(files().Exists(InTrash(bg->guid, "myBackgrounds/tiles/images/" + firstFrame + ".txt")));
  std::vector<Trash::Entry> trash = dm.GetTrash(TrashKind::Background);
  ASSERT_EQ(trash.size(), 1u);
  // The tiles are no longer in the table, so an equal picture means they were found inside the
  // trash entry.
  EXPECT_EQ(dm.CreateTrashPicture(trash[0])->Pixels(), before->Pixels());

  ASSERT_TRUE(dm.RestoreFromTrash(bg->guid));
  EXPECT_EQ(dm.sortedBGList, std::vector<Guid>{bg->guid});
  EXPECT_EQ(dm.tileTable.count(tiles[1]), 1u);
  // Fetched by id from the table, so the background drawn is the one the restore registered and
  // not the copy this test still holds.
  EXPECT_EQ(DataManager::CreateBackgroundTexture(*dm.backgroundTable.at(bg->guid))->Pixels(), before->Pixels());
}

TEST_F(TrashTest, AStoryTakesItsScenesAlongButATileOrSceneDeletedOnItsOwnIsGone) {
  DataManager& dm = Create();
  auto story = std::make_shared<StoryData>();
  story->guid = Guid::NewGuid();
  story->name = "Tale";
  // The scene is saved on its own and the story only lists its id; the delete has to follow that
  // list to find the scene's file.
  ScenePtr scene = dm.CreateNewScene();
  story->scenes.push_back(scene->guid);
  dm.SaveScene(*scene);
  dm.SaveStory(story);
  ASSERT_TRUE(dm.DeleteStory(*story));
  EXPECT_TRUE(files().Exists(InTrash(story->guid, "myStories/scenes/" + scene->guid.ToString() + ".scene")));
  ASSERT_TRUE(dm.RestoreFromTrash(story->guid));
  ASSERT_EQ(DataManager::storyTable.count(story->guid), 1u);
  EXPECT_EQ(DataManager::sceneTable.count(scene->guid), 1u);
  EXPECT_EQ(dm.sortedStoryList.size(), 1u);

  // On their own: no trash folder at all.
  ScenePtr lone = dm.CreateNewScene();
  dm.SaveScene(*lone);
  // DeleteScene removes for good, unlike DeleteSceneFromStory, which moves the scene to the trash.
  ASSERT_TRUE(dm.DeleteScene(*lone));
  TilePtr tile = dm.CreateNewTile();
  ASSERT_TRUE(dm.DeleteTile(*tile));
  EXPECT_FALSE(files().Exists("trash/" + lone->guid.ToString()));
  EXPECT_FALSE(files().Exists("trash/" + tile->guid.ToString()));
}

TEST_F(TrashTest, OnlyTheNewestThirtyDeletionsAreKept) {
  DataManager& dm = Create();
  std::vector<Guid> deleted;
  // Two more than are kept: the entries with offsets 0 and 1 fall out, leaving 2 to 31, which is
  // thirty, listed newest first.
  for (int i = 0; i < 32; ++i) {
    CharacterPtr c = dm.CreateNewCustomCharacter();
    dm.SaveCharacter(*c);
    ASSERT_TRUE(dm.DeleteCharacter(*c));
    // Each deletion later than the one before, as a child's are.
    files().SetTime("trash/" + c->guid.ToString(), i);
    deleted.push_back(c->guid);
  }
  std::vector<Trash::Entry> trash = dm.GetTrash(TrashKind::Character);
  ASSERT_EQ(trash.size(), Trash::KEEP);
  EXPECT_EQ(trash.front().id, deleted[31]);
  EXPECT_EQ(trash.back().id, deleted[2]);
  EXPECT_FALSE(files().Exists("trash/" + deleted[0].ToString()));
  EXPECT_FALSE(files().Exists("trash/" + deleted[1].ToString()));
}

// A purge takes each old entry's document before its pictures, so one cut short leaves nothing
// listed that would come back without them; what it leaves goes at the next start.
TEST_F(TrashTest, APurgeTakesTheDocumentFirstAndTheNextStartSweepsWhatIsLeft) {
  DataManager& dm = Create();
  std::vector<std::string> order;
  std::vector<CharacterPtr> deleted;
  for (int i = 0; i <= int(Trash::KEEP); ++i) {
    CharacterPtr c = dm.CreateNewCustomCharacter();
    dm.SaveCharacter(*c);
    // Only the last of the KEEP + 1 deletions goes over the limit and purges, so the hook is set
    // just before it.
    if (i == int(Trash::KEEP)) engine::Files::SetChangeHook([&](const std::string& path) { order.push_back(path); });
    ASSERT_TRUE(dm.DeleteCharacter(*c));
    files().SetTime("trash/" + c->guid.ToString(), i);
    deleted.push_back(c);
  }
  engine::Files::SetChangeHook(nullptr);
  const std::string purged = files() / ("trash/" + deleted[0]->guid.ToString());
  // rfind from position 0 tests for a prefix. It skips the paths of the character being deleted
  // and finds the first one touched inside the purged entry.
  auto first = std::find_if(order.begin(), order.end(), [&](const std::string& p) { return p.rfind(purged, 0) == 0; });
  ASSERT_NE(first, order.end());
  EXPECT_EQ(*first, files() / InTrash(deleted[0]->guid, CharFile(deleted[0]->guid)));
  EXPECT_FALSE(files().Exists("trash/" + deleted[0]->guid.ToString()));

  // What a purge cut short after the document leaves: an entry of pictures alone.
  const Guid left = Guid::NewGuid();
  // The picture's bytes are valid, so the entry is swept for having no document and not for being
  // unreadable.
  files().Write(InTrash(left, "myCharacters/images/" + DataManager::CharacterFrameName(left, 0)), FrameBytes({1, 1, 1, 255}));
  DataManager::DestroyInstance();
  Create();
  EXPECT_FALSE(files().Exists("trash/" + left.ToString()));
  // A complete entry survives the same sweep.
  EXPECT_TRUE(files().Exists(InTrash(deleted[1]->guid, CharFile(deleted[1]->guid))));
}

// The picture of a deleted background reads each of its tiles once, however many cells use it
// (a spoilt picture file is logged at each read).
TEST_F(TrashTest, ATrashedBackgroundReadsEachTileOnce) {
  DataManager& dm = Create();
  BackgroundPtr bg = dm.CreateNewCustomBackground();
  TilePtr tile = dm.CreateNewTile();
  bg->tileset.push_back(tile->guid);
  // Every cell uses the one tile, so a read per cell would log a warning for each cell of the
  // grid.
  std::fill(bg->drawnTiles.begin(), bg->drawnTiles.end(), tile->guid);
  dm.SaveBackground(*bg);
  ASSERT_TRUE(dm.DeleteBackground(*bg));
  files().Write(InTrash(bg->guid, "myBackgrounds/tiles/images/" + tile->frames[0] + ".txt"), "spoilt");
  std::vector<Trash::Entry> trash = dm.GetTrash(TrashKind::Background);
  ASSERT_EQ(trash.size(), 1u);
  // Created after the set-up, so it counts only what drawing the picture logs.
  engine::LogCapture log;
  ASSERT_NE(dm.CreateTrashPicture(trash[0]), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// A scene deleted from its story waits in the trash with its place: the story is stored
// without it before its file goes, and with it again once it is back, at its old index. Its
// story gone, it cannot come back.
TEST_F(TrashTest, ASceneLeavesItsStoryForTheTrashAndComesBackToItsPlace) {
  DataManager& dm = Create();
  StoryPtr story = DataManager::NewStory();
  for (int i = 0; i < 3; ++i) {
    ScenePtr scene = dm.CreateNewScene();
    dm.SaveScene(*scene);
    story->scenes.push_back(scene->guid);
  }
  dm.SaveStory(story);
  // A copy, because the delete takes the middle id out of story->scenes.
  const std::vector<Guid> scenes = story->scenes;
  const Guid middle = scenes[1];
  const std::string storyFile = "myStories/" + story->guid.ToString() + ".story";
  const std::string sceneFile = "myStories/scenes/" + middle.ToString() + ".scene";
  std::optional<std::vector<Guid>> storedWhenItGoes;
  engine::Files::SetChangeHook([&](const std::string& path) {
    // Reads the story from disk at the moment the scene's file is first touched; later reports of
    // that path don't overwrite the result.
    if (path == files() / sceneFile && !storedWhenItGoes) storedWhenItGoes = FileFormat::ReadStory(files().Read(storyFile))->scenes;
  });
  ASSERT_TRUE(dm.DeleteSceneFromStory(story, middle));
  engine::Files::SetChangeHook(nullptr);
  // Also proves that the hook fired, without which the next line would read an empty optional.
  ASSERT_TRUE(storedWhenItGoes);
  EXPECT_EQ(*storedWhenItGoes, (std::vector<Guid>{scenes[0], scenes[2]}));
  EXPECT_EQ(story->scenes, (std::vector<Guid>{scenes[0], scenes[2]}));
  EXPECT_EQ(DataManager::sceneTable.count(middle), 0u);
  EXPECT_TRUE(files().Exists(InTrash(middle, sceneFile)));

  DataManager::DestroyInstance();
  DataManager& again = Create();
  std::vector<Trash::Entry> trash = again.GetTrash(TrashKind::Scene);
  ASSERT_EQ(trash.size(), 1u);
  // After the restart, the story's id and the index can only have come from the disk.
  EXPECT_EQ(trash[0].story, story->guid);
  EXPECT_EQ(trash[0].index, 1u);
  EXPECT_NE(again.CreateTrashPicture(trash[0]), nullptr);
  // The new store has its own story object, and the older pointer is no longer the one it updates.
  // Holding this one across the restore shows that it is changed in place.
  const StoryPtr loaded = DataManager::storyTable.at(story->guid);
  ASSERT_TRUE(again.RestoreFromTrash(middle));
  EXPECT_EQ(loaded->scenes, scenes);
  EXPECT_EQ(FileFormat::ReadStory(files().Read(storyFile))->scenes, scenes);
  EXPECT_EQ(DataManager::sceneTable.count(middle), 1u);
  EXPECT_FALSE(files().Exists("trash/" + middle.ToString()));

  ASSERT_TRUE(again.DeleteSceneFromStory(loaded, middle));
  // The scene was taken out of the story first, so it has a trash entry of its own and doesn't
  // travel with the story.
  ASSERT_TRUE(again.DeleteStory(*loaded));
  EXPECT_FALSE(again.RestoreFromTrash(middle));
  // The refused restore leaves the entry in the trash.
  EXPECT_EQ(again.GetTrash(TrashKind::Scene).size(), 1u);
}

}  // namespace
