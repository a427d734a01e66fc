// An import killed at any file change, in turn at each one: the next start finds the library
// as it was, with whole items only beside it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "storyfiles/StoryFileFixture.h"

using namespace testing_storyfiles;

namespace {

// Everything a loaded document names is there.
void ExpectWhole(const DataManager& dm) {
  for (const auto& [id, c] : dm.customCharacters)
    for (const std::string& frame : c->frames) EXPECT_TRUE(dm.GetTexture(frame)) << "character frame " << frame;
  for (const auto& [id, tile] : dm.tileTable)
    for (const std::string& frame : tile->frames) EXPECT_TRUE(dm.GetTexture(frame)) << "tile frame " << frame << " of " << id.ToString();
  for (const auto& [id, bg] : dm.backgroundTable)
    for (const Guid& tile : bg->tileset) EXPECT_TRUE(dm.tileTable.count(tile)) << "tile " << tile.ToString();
  for (const auto& [id, story] : DataManager::storyTable) {
    for (const Guid& c : story->characters) EXPECT_TRUE(dm.customCharacters.count(c) || dm.IsCharacterPremade(c));
    for (const Guid& scene : story->scenes) {
      ASSERT_TRUE(DataManager::sceneTable.count(scene)) << "scene " << scene.ToString();
      const SceneData& s = *DataManager::sceneTable.at(scene);
      EXPECT_TRUE(dm.backgroundTable.count(s.background) || dm.IsBackgroundPremade(s.background));
      for (const auto& [actor, a] : s.actorData) {
        EXPECT_TRUE(dm.customCharacters.count(actor) || dm.IsCharacterPremade(actor));
        if (a.commands)
          for (const CommandData& c : *a.commands)
            if (const std::string* sound = c.stringArgs.Find(std::string_view(RECORDING_ARG)))
              EXPECT_TRUE(dm.GetSoundAudio(*Guid::Parse(*sound))) << "sound " << *sound;
      }
    }
  }
}

}  // namespace

TEST_F(StoryFileTest, AnImportKilledAtAnyFileChangeLeavesTheLibraryAsItWasWithWholeItemsOnly) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "The browser build runs no other process to kill";
#endif
  DataManager& dm = Create();
  MakeLibrary(dm);
  ASSERT_EQ(Export(dm, nullptr, "all.storystage").refusal, storyfiles::Refusal::None);
  // Changed since the backup, so that the import makes copies beside the live documents.
  mia->name = "Mia the Brave";
  dm.SaveCharacter(*mia);
  tale->name = "Tale, told again";
  dm.SaveStory(tale);
  roar->name = "Roar, louder";
  dm.SaveSound(*roar);
  engine::BackgroundWriter::Drain(5);
  DataManager::DestroyInstance();
  const auto live = Snapshot(files());
  const std::string saved = out / "live";
  std::filesystem::copy(files().path(), saved, std::filesystem::copy_options::recursive);

  int killed = 0;
  for (int killAt = 0;; ++killAt) {
    SCOPED_TRACE("killed before file change " + std::to_string(killAt));
    DataManager::DestroyInstance();
    std::filesystem::remove_all(files().path());
    std::filesystem::copy(saved, files().path(), std::filesystem::copy_options::recursive);
    DataManager& store = Create();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int changes = 0;
      engine::Files::SetChangeHook([&](const std::string&) {
        if (changes++ == killAt) ::raise(SIGKILL);
      });
      const storyfiles::Report report = Import(store, out / "all.storystage");
      ::_exit(report.refusal == storyfiles::Refusal::None ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    DataManager& fresh = Restart();
    ExpectWhole(fresh);
    const auto now = Snapshot(files());
    for (const auto& [file, bytes] : live) {
      ASSERT_TRUE(now.count(file)) << file;
      EXPECT_EQ(now.at(file), bytes) << file;
    }
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      // The whole import, unkilled: the two changed documents came in as copies.
      EXPECT_EQ(DataManager::storyTable.size(), 3u);
      EXPECT_EQ(fresh.customCharacters.size(), 3u);
      EXPECT_EQ(fresh.soundTable.size(), 3u);
      break;
    }
    ASSERT_TRUE(WIFSIGNALED(status));
    ++killed;
  }
  // The roar's copy (its audio, then its document), Mia's copy (four pictures, then the
  // document), the two scenes of the tale's copy, the story.
  EXPECT_EQ(killed, 10);
}
