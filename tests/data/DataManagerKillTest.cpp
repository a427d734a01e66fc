// A session killed at any file change, in turn at each one: the next start-up finds every
// document whole, everything it names there, and no temporary file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
}

const char* const kFolders[] = {"myCharacters", "myCharacters/images", "myBackgrounds", "myBackgrounds/tiles",
                                "myBackgrounds/tiles/images", "myStories", "myStories/scenes"};

int CountTemporaries(const TempFolder& data) {
  int n = 0;
  for (const char* folder : kFolders) {
    std::error_code ec;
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
    for (const char* top : {"myCharacters", "myBackgrounds", "myStories"}) std::filesystem::remove_all(files() / top);
    DataManager& dm = Create();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int changes = 0;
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
