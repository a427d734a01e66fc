// A session killed at any file change, in turn at each one: the next start-up finds every
// document whole, everything it names there, and no temporary file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "data/DataTestContent.h"
#include "engine/BackgroundWriter.h"

using namespace data;
using namespace testing_data;

namespace {

// What the editors do, in their order: characters, backgrounds with tiles and stories with
// scenes created, saved, duplicated and deleted.
void Session(DataManager& dm) {
  CharacterPtr hero = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*hero);
  dm.DuplicateCharacter(*hero);

  BackgroundPtr park = dm.CreateNewCustomBackground();
  dm.SaveBackground(*park);
  TilePtr grass = dm.CreateNewTile();
  park->tileset.push_back(grass->guid);
  park->drawnTiles[0] = grass->guid;
  dm.SaveBackground(*park);
  dm.CreateNewTileFrame(*grass);
  dm.CreateNewTileFrame(*grass);
  dm.DeleteTileFrame(*grass, 1);
  BackgroundPtr copy = dm.DuplicateBackground(*park);

  auto makeStory = [&](int scenes) {
    auto story = std::make_shared<StoryData>();
    story->guid = Guid::NewGuid();
    story->name = "Tale";
    story->characters.push_back(hero->guid);
    for (int i = 0; i < scenes; ++i) {
      ScenePtr scene = dm.CreateNewScene();
      scene->background = park->guid;
      scene->actorData.Set(hero->guid, ActorData{1, 2, std::vector<CommandData>{}, true});
      dm.SaveScene(*scene);
      story->scenes.push_back(scene->guid);
      dm.SaveStory(story);
    }
    return story;
  };
  makeStory(2);
  StoryPtr other = makeStory(1);

  CharacterPtr gone = dm.CreateNewCustomCharacter();
  dm.SaveCharacter(*gone);
  dm.DeleteCharacter(*gone);
  dm.DeleteBackground(*copy);
  dm.DeleteStory(*other);

  SoundPtr bark = dm.CreateSound(std::vector<int16_t>(4000, 1200));
  if (bark) {
    bark->name = "Bark";
    dm.SaveSound(*bark);
  }
}

const char* const kFolders[] = {"myCharacters", "myCharacters/images", "myBackgrounds", "myBackgrounds/tiles",
                                "myBackgrounds/tiles/images", "myStories", "myStories/scenes", "mySounds"};

int CountTemporaries(const TempFolder& data) {
  int n = 0;
  for (const char* folder : kFolders) {
    std::error_code ec;
    // With an error code, a folder that does not exist is passed over instead of throwing. An
    // early kill can come before some folders are made.
    for (const auto& e : std::filesystem::directory_iterator(data / folder, ec))
      if (engine::Files::IsTemporaryName(e.path().filename().string())) ++n;
  }
  return n;
}

// Everything a loaded document names is there.
void ExpectWhole(const DataManager& dm) {
  for (const auto& [id, c] : dm.customCharacters)
    for (const std::string& frame : c->frames) EXPECT_TRUE(dm.GetTexture(frame)) << "character frame " << frame;
  for (const auto& [id, tile] : dm.tileTable) {
    EXPECT_FALSE(tile->frames.empty());
    for (const std::string& frame : tile->frames) EXPECT_TRUE(dm.GetTexture(frame)) << "tile frame " << frame;
  }
  for (const auto& [id, bg] : dm.backgroundTable)
    for (const Guid& tile : bg->tileset) EXPECT_TRUE(dm.tileTable.count(tile)) << "tile " << tile.ToString();
  for (const auto& [id, story] : DataManager::storyTable) {
    for (const Guid& c : story->characters) EXPECT_TRUE(dm.GetCharacter(c));
    for (const Guid& scene : story->scenes) EXPECT_TRUE(DataManager::sceneTable.count(scene)) << "scene " << scene.ToString();
  }
  for (const auto& [id, scene] : DataManager::sceneTable) EXPECT_TRUE(dm.GetBackground(scene->background));
  for (const auto& [id, sound] : dm.soundTable) {
    ASSERT_TRUE(dm.GetSoundAudio(id)) << "sound " << id.ToString();
    EXPECT_EQ(dm.GetSoundAudio(id)->samples(), std::vector<int16_t>(4000, 1200));
  }
}

}  // namespace

// Saves written at once, and saves handed to the writer thread (the window's way), where the
// session goes on while the files are written and a kill finds some of them still waiting.
class KillDuringSaveTest : public StoreTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KillDuringSaveTest, EveryDocumentIsWholeAfterAKillAtAnyFileChange) {
  const bool threaded = GetParam();
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "The browser build runs no other process to kill";
#endif
  int killed = 0, leftovers = 0;
  for (int killAt = 0;; ++killAt) {
    SCOPED_TRACE("killed before file change " + std::to_string(killAt));
    // The trash too: each child makes the same ids, from the random state it was forked with.
    for (const char* top : {"myCharacters", "myBackgrounds", "myStories", "mySounds", "trash"})
      std::filesystem::remove_all(files() / top);
    DataManager& dm = Create();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::atomic<int> changes = 0;  // the writer thread and the main thread both change files
      engine::Files::SetChangeHook([&](const std::string&) {
        if (changes++ == killAt) ::raise(SIGKILL);
      });
      engine::BackgroundWriter::SetThreaded(threaded);
      Session(dm);
      engine::BackgroundWriter::SetThreaded(false);  // as the app ends: what is waiting is written
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    DataManager::DestroyInstance();
    leftovers += CountTemporaries(files());

    engine::LogCapture log;
    DataManager& fresh = Create();
    ExpectWhole(fresh);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(CountTemporaries(files()), 0);

    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      // The whole session, unkilled.
      EXPECT_EQ(fresh.customCharacters.size(), 2u);
      EXPECT_EQ(fresh.backgroundTable.size(), 1u);
      EXPECT_EQ(fresh.tileTable.size(), 3u);  // grass and the two built-in tiles
      EXPECT_EQ(DataManager::storyTable.size(), 1u);
      EXPECT_EQ(DataManager::sceneTable.size(), 2u);
      ASSERT_EQ(fresh.sortedSoundList.size(), 1u);
      EXPECT_EQ(fresh.GetSound(fresh.sortedSoundList[0])->name, "Bark");
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ++killed;
    DataManager::DestroyInstance();
  }
  EXPECT_GE(killed, 50);
  EXPECT_GE(leftovers, 30);  // kills before a replace leave a temporary file behind
}

INSTANTIATE_TEST_SUITE_P(Saves, KillDuringSaveTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnTheWriterThread" : "AtOnce"; });

// The trash killed at any file change: each document deleted, brought back or purged is whole
// in the library or whole in the trash, never both and never half, and the next start leaves
// no trash folder without its document.
class KillDuringTrashTest : public StoreTest {
 protected:
  // An old deletion, as the trash holds it, at `seconds` after the test clock's start.
  void PlantOldEntry(const Guid& id, int seconds) const {
    const std::string entry = "trash/" + id.ToString() + "/";
    CharacterData c;
    c.guid = id;
    c.name = "Old";
    for (int i = 0; i < 4; ++i) {
      c.frames[size_t(i)] = DataManager::CharacterFrameName(id, i);
      files().Write(entry + "myCharacters/images/" + c.frames[size_t(i)], FrameBytes({1, 2, 3, 255}));
    }
    files().Write(entry + "myCharacters/" + id.ToString() + ".character", FileFormat::Write(c));
    files().SetTime(entry, seconds);
  }
  // The document file of `id` in its trash folder.
  bool InTrashFolder(DocumentKind kind, const Guid& id) const {
    return files().Exists("trash/" + id.ToString() + "/" + StorageLayout().DocumentPath(kind, id));
  }
};

TEST_F(KillDuringTrashTest, EveryDocumentIsWholeInTheLibraryOrInTheTrashAfterAKillAtAnyFileChange) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "The browser build runs no other process to kill";
#endif
  int killed = 0;
  for (int killAt = 0;; ++killAt) {
    SCOPED_TRACE("killed before file change " + std::to_string(killAt));
    for (const char* top : {"myCharacters", "myBackgrounds", "myStories", "trash"}) std::filesystem::remove_all(files() / top);
    // A full trash: each deletion below purges the oldest.
    std::vector<Guid> old;
    for (int i = 0; i < int(Trash::KEEP); ++i) {
      old.push_back(Guid::NewGuid());
      PlantOldEntry(old.back(), i);
    }
    DataManager& dm = Create();
    CharacterPtr c1 = dm.CreateNewCustomCharacter(), c2 = dm.CreateNewCustomCharacter();
    dm.SaveCharacter(*c1);
    dm.SaveCharacter(*c2);
    BackgroundPtr b1 = dm.CreateNewCustomBackground();
    TilePtr tile = dm.CreateNewTile();
    b1->tileset.push_back(tile->guid);
    dm.SaveBackground(*b1);
    auto makeStory = [&] {
      StoryPtr story = DataManager::NewStory();
      for (int i = 0; i < 2; ++i) {
        ScenePtr scene = dm.CreateNewScene();
        scene->background = park.guid;
        dm.SaveScene(*scene);
        story->scenes.push_back(scene->guid);
      }
      dm.SaveStory(story);
      return story;
    };
    StoryPtr s1 = makeStory(), s2 = makeStory();
    const Guid z = s2->scenes[1];

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int changes = 0;
      engine::Files::SetChangeHook([&](const std::string&) {
        if (changes++ == killAt) ::raise(SIGKILL);
      });
      dm.DeleteCharacter(*c1);
      dm.DeleteBackground(*b1);
      dm.DeleteStory(*s1);
      dm.DeleteSceneFromStory(s2, z);
      dm.RestoreFromTrash(c1->guid);
      dm.RestoreFromTrash(s1->guid);
      dm.RestoreFromTrash(z);
      dm.DeleteCharacter(*c2);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    DataManager::DestroyInstance();

    engine::LogCapture log;
    DataManager& fresh = Create();
    ExpectWhole(fresh);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    for (const auto& folder : std::filesystem::directory_iterator(files() / "trash")) {
      const Guid id = *Guid::Parse(folder.path().filename().string());
      EXPECT_TRUE(InTrashFolder(DocumentKind::Character, id) || InTrashFolder(DocumentKind::Background, id) ||
                  InTrashFolder(DocumentKind::Story, id) || InTrashFolder(DocumentKind::Scene, id))
          << "a trash folder without its document: " << id.ToString();
    }
    // An old deletion still listed has all its pictures.
    for (const Trash::Entry& e : fresh.GetTrash(TrashKind::Character)) {
      if (std::find(old.begin(), old.end(), e.id) == old.end()) continue;
      EXPECT_EQ(files().CountFiles("trash/" + e.id.ToString() + "/myCharacters/images"), 4) << e.id.ToString();
    }

    struct Item {
      const char* what;
      TrashKind kind;
      DocumentKind document;
      Guid id;
      bool live;
    };
    const Item items[] = {
        {"c1", TrashKind::Character, DocumentKind::Character, c1->guid, fresh.customCharacters.count(c1->guid) > 0},
        {"c2", TrashKind::Character, DocumentKind::Character, c2->guid, fresh.customCharacters.count(c2->guid) > 0},
        {"b1", TrashKind::Background, DocumentKind::Background, b1->guid, fresh.backgroundTable.count(b1->guid) > 0},
        {"s1", TrashKind::Story, DocumentKind::Story, s1->guid, DataManager::storyTable.count(s1->guid) > 0},
        {"z", TrashKind::Scene, DocumentKind::Scene, z,
         DataManager::sceneTable.count(z) > 0 && DataManager::storyTable.at(s2->guid)->scenes == s2->scenes}};
    for (const Item& item : items) {
      SCOPED_TRACE(item.what);
      bool listed = false;
      for (const Trash::Entry& e : fresh.GetTrash(item.kind)) listed |= e.id == item.id;
      EXPECT_NE(item.live, listed) << (item.live ? "in the library and in the trash" : "in neither");
      EXPECT_FALSE(item.live && InTrashFolder(item.document, item.id)) << "its document twice";
      if (listed) {
        EXPECT_TRUE(fresh.RestoreFromTrash(item.id));
      }
    }
    // What came back from the trash is whole too.
    ExpectWhole(fresh);
    for (const CharacterPtr& c : {c1, c2}) {
      ASSERT_TRUE(fresh.customCharacters.count(c->guid));
      for (const std::string& frame : c->frames) EXPECT_TRUE(fresh.GetTexture(frame));
    }
    ASSERT_TRUE(fresh.backgroundTable.count(b1->guid));
    EXPECT_EQ(fresh.backgroundTable.at(b1->guid)->tileset, b1->tileset);
    ASSERT_TRUE(DataManager::storyTable.count(s1->guid));
    EXPECT_EQ(DataManager::storyTable.at(s1->guid)->scenes, s1->scenes);
    EXPECT_EQ(DataManager::storyTable.at(s2->guid)->scenes, s2->scenes);

    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    ++killed;
    DataManager::DestroyInstance();
  }
  EXPECT_GE(killed, 100);
}
