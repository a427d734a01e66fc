// Round trips through story files, and imports into a library that already holds the ids.
#include "storyfiles/StoryFileFixture.h"

using namespace testing_storyfiles;
using Outcome = storyfiles::Item::Outcome;

TEST_F(StoryFileTest, AStoryComesBackOnAnEmptyDeviceByteForByteWithoutTheBuiltIns) {
  DataManager& dm = Create();
  MakeLibrary(dm);
  const auto before = Snapshot(files());
  const storyfiles::Report exported = Export(dm, tale.get(), "tale.storystage");
  ASSERT_EQ(exported.refusal, storyfiles::Refusal::None) << exported.detail;
  ASSERT_TRUE(out.Exists("tale.storystage"));
  EXPECT_EQ(out.CountFiles(""), 1);  // no temporary file beside it
  {
    // A recorded sound's audio comes before its document, as the store writes them.
    int code = 0;
    zip_t* zip = zip_open((out / "tale.storystage").c_str(), ZIP_RDONLY, &code);
    ASSERT_TRUE(zip);
    const zip_int64_t wav = zip_name_locate(zip, ("mySounds/" + roar->guid.ToString() + ".wav").c_str(), 0);
    const zip_int64_t sound = zip_name_locate(zip, ("mySounds/" + roar->guid.ToString() + ".sound").c_str(), 0);
    zip_discard(zip);
    EXPECT_GE(wav, 0);
    EXPECT_GT(sound, wav);
  }

  DataManager& fresh = Wipe();
  const storyfiles::Report imported = Import(fresh, out / "tale.storystage");
  ASSERT_EQ(imported.refusal, storyfiles::Refusal::None) << imported.detail;
  EXPECT_EQ(imported.kind, storyfiles::FileKind::Story);
  // The story, its two scenes, Mia, the garden and its two tiles, the roar; stories last.
  EXPECT_EQ(imported.items.size(), 8u);
  EXPECT_EQ(Count(imported, Outcome::Added), 8u);
  ASSERT_FALSE(imported.items.empty());
  EXPECT_EQ(imported.items.back().kind, DocumentKind::Story);

  engine::BackgroundWriter::Drain(5);
  const auto after = Snapshot(files());
  for (const auto& [path, bytes] : after) {
    ASSERT_TRUE(before.count(path)) << path;
    EXPECT_EQ(bytes, before.at(path)) << path;
  }
  EXPECT_TRUE(after.count("myStories/" + tale->guid.ToString() + ".story"));
  EXPECT_TRUE(after.count("myCharacters/" + mia->guid.ToString() + ".character"));
  EXPECT_TRUE(after.count("myCharacters/images/" + mia->frames[3]));
  EXPECT_TRUE(after.count("myBackgrounds/tiles/images/" + grass->frames[1] + ".txt"));
  EXPECT_FALSE(after.count("myCharacters/" + loner->guid.ToString() + ".character"));
  EXPECT_FALSE(after.count("myStories/" + plain->guid.ToString() + ".story"));
  EXPECT_FALSE(after.count("myCharacters/" + std::string(HERO) + ".character"));
  EXPECT_FALSE(after.count("myBackgrounds/" + park.guid.ToString() + ".json"));
  EXPECT_TRUE(after.count("mySounds/" + roar->guid.ToString() + ".sound"));
  EXPECT_TRUE(after.count("mySounds/" + roar->guid.ToString() + ".wav"));
  EXPECT_FALSE(after.count("mySounds/" + hum->guid.ToString() + ".sound"));  // no scene plays it

  // The next start finds it whole.
  DataManager& again = Restart();
  ASSERT_TRUE(DataManager::storyTable.count(tale->guid));
  EXPECT_EQ(DataManager::storyTable.at(tale->guid)->scenes.size(), 2u);
  EXPECT_TRUE(again.customCharacters.count(mia->guid));
  ASSERT_TRUE(again.GetTexture(mia->frames[2]));
  EXPECT_EQ(again.GetTexture(mia->frames[2])->GetPixel(0, 0), (Color32{80, 90, 200, 255}));
  // The first scene plays the roar as it did.
  engine::AudioClipPtr played = RecordingPlayed(again, *DataManager::sceneTable.at(tale->scenes[0]));
  ASSERT_TRUE(played);
  EXPECT_EQ(played->samples(), Wave(1600, 300));
  EXPECT_EQ(again.GetSound(roar->guid)->name, "Roar");
}

// A scene this device cannot read stays out of the file, and the story names only the scenes
// it carries, so another device takes the story in as it plays here.
TEST_F(StoryFileTest, AStoryWithASceneThatCannotBeReadHereTravelsWithTheOthers) {
  MakeLibrary(Create());
  const Guid spoilt = tale->scenes[1];
  ASSERT_TRUE(engine::Files::WriteText(files() / ("myStories/scenes/" + spoilt.ToString() + ".scene"), "{"));
  DataManager& dm = Restart();
  ASSERT_EQ(Export(dm, DataManager::storyTable.at(tale->guid).get(), "tale.storystage").refusal, storyfiles::Refusal::None);
  EXPECT_EQ(DataManager::storyTable.at(tale->guid)->scenes.size(), 2u);  // the story here is left as it is

  DataManager& fresh = Wipe();
  const storyfiles::Report imported = Import(fresh, out / "tale.storystage");
  ASSERT_EQ(imported.refusal, storyfiles::Refusal::None) << imported.detail;
  const storyfiles::Item* story = Find(imported, DocumentKind::Story, "Tale");
  ASSERT_TRUE(story);
  EXPECT_EQ(story->outcome, Outcome::Added) << story->reason;
  ASSERT_TRUE(DataManager::storyTable.count(tale->guid));
  EXPECT_EQ(DataManager::storyTable.at(tale->guid)->scenes, std::vector<Guid>{tale->scenes[0]});
}

TEST_F(StoryFileTest, TheWholeLibraryComesBackByteForByte) {
  DataManager& dm = Create();
  MakeLibrary(dm);
  const auto before = Snapshot(files());
  ASSERT_EQ(Export(dm, nullptr, "all.storystage").refusal, storyfiles::Refusal::None);

  DataManager& fresh = Wipe();
  const storyfiles::Report imported = Import(fresh, out / "all.storystage");
  ASSERT_EQ(imported.refusal, storyfiles::Refusal::None) << imported.detail;
  EXPECT_EQ(imported.kind, storyfiles::FileKind::Library);
  EXPECT_EQ(Count(imported, Outcome::Added), imported.items.size());
  engine::BackgroundWriter::Drain(5);
  EXPECT_EQ(Snapshot(files()), before);

  DataManager& again = Restart();
  EXPECT_EQ(DataManager::storyTable.size(), 2u);
  EXPECT_EQ(DataManager::sceneTable.size(), 3u);
  // Every recorded sound, the one no story plays too.
  EXPECT_EQ(again.soundTable.size(), 2u);
  ASSERT_TRUE(again.GetSoundAudio(hum->guid));
  EXPECT_EQ(again.GetSoundAudio(hum->guid)->samples(), Wave(900, 40));
}

TEST_F(StoryFileTest, TheSameLibraryImportedAgainIsSkippedWholeAndWritesNothing) {
  DataManager& dm = Create();
  MakeLibrary(dm);
  ASSERT_EQ(Export(dm, nullptr, "all.storystage").refusal, storyfiles::Refusal::None);
  const auto before = Snapshot(files());
  const size_t characters = dm.customCharacters.size();

  const storyfiles::Report imported = Import(dm, out / "all.storystage");
  ASSERT_EQ(imported.refusal, storyfiles::Refusal::None) << imported.detail;
  EXPECT_EQ(Count(imported, Outcome::Skipped), imported.items.size());
  for (const storyfiles::Item& item : imported.items) EXPECT_EQ(item.reason, "the same as yours");
  engine::BackgroundWriter::Drain(5);
  EXPECT_EQ(Snapshot(files()), before);
  EXPECT_EQ(dm.customCharacters.size(), characters);
  EXPECT_EQ(dm.sortedStoryList.size(), 2u);
}

TEST_F(StoryFileTest, ChangedDocumentsComeInAsCopiesWithFreshIdsAndTheirReferencesFollow) {
  DataManager& dm = Create();
  MakeLibrary(dm);
  ASSERT_EQ(Export(dm, nullptr, "all.storystage").refusal, storyfiles::Refusal::None);
  // Since the backup: Mia renamed, a tile of the garden repainted, the roar renamed.
  roar->name = "Big Roar";
  dm.SaveSound(*roar);
  mia->name = "Mia the Brave";
  dm.SaveCharacter(*mia);
  dm.GetTexture(grass->frames[0])->Fill({255, 0, 0, 255});
  dm.GetTexture(grass->frames[0])->Apply();
  dm.SaveTile(grass);
  engine::BackgroundWriter::Drain(5);
  const auto before = Snapshot(files());

  const storyfiles::Report imported = Import(dm, out / "all.storystage");
  ASSERT_EQ(imported.refusal, storyfiles::Refusal::None) << imported.detail;
  engine::BackgroundWriter::Drain(5);
  // Nothing live was touched.
  const auto after = Snapshot(files());
  for (const auto& [path, bytes] : before) EXPECT_EQ(after.at(path), bytes) << path;

  const storyfiles::Item* miaCopy = Find(imported, DocumentKind::Character, "Mia");
  ASSERT_TRUE(miaCopy);
  EXPECT_EQ(miaCopy->outcome, Outcome::Copied);
  EXPECT_NE(miaCopy->id, mia->guid);
  EXPECT_EQ(Find(imported, DocumentKind::Character, "Loner")->outcome, Outcome::Skipped);
  const storyfiles::Item* gardenCopy = Find(imported, DocumentKind::Background, "Garden");
  ASSERT_TRUE(gardenCopy);
  EXPECT_EQ(gardenCopy->outcome, Outcome::Copied);
  EXPECT_EQ(Find(imported, DocumentKind::Story, "Plain")->outcome, Outcome::Skipped);
  EXPECT_EQ(Find(imported, DocumentKind::Sound, "Hum")->outcome, Outcome::Skipped);
  const storyfiles::Item* roarCopy = Find(imported, DocumentKind::Sound, "Roar");
  ASSERT_TRUE(roarCopy);
  EXPECT_EQ(roarCopy->outcome, Outcome::Copied);
  EXPECT_NE(roarCopy->id, roar->guid);
  const storyfiles::Item* taleCopy = Find(imported, DocumentKind::Story, "Tale");
  ASSERT_TRUE(taleCopy);
  EXPECT_EQ(taleCopy->outcome, Outcome::Copied);

  // The copies name each other, as they named the originals, and they survive a restart.
  DataManager& again = Restart();
  ASSERT_TRUE(again.customCharacters.count(miaCopy->id));
  const CharacterData& newMia = *again.customCharacters.at(miaCopy->id);
  EXPECT_EQ(newMia.name, "Mia");
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NE(newMia.frames[i], mia->frames[i]);
    ASSERT_TRUE(again.GetTexture(newMia.frames[i]));
    EXPECT_EQ(again.GetTexture(newMia.frames[i])->GetRawData(), again.GetTexture(mia->frames[i])->GetRawData());
  }
  const BackgroundData& newGarden = *again.backgroundTable.at(gardenCopy->id);
  ASSERT_EQ(newGarden.tileset.size(), 2u);
  for (const Guid& t : newGarden.tileset) {
    EXPECT_NE(t, garden->tileset[0]);
    EXPECT_NE(t, garden->tileset[1]);
    EXPECT_TRUE(again.tileTable.count(t));
  }
  EXPECT_EQ(newGarden.drawnTiles[0], newGarden.tileset[0]);
  EXPECT_EQ(again.GetTexture(again.tileTable.at(newGarden.tileset[0])->frames[0])->GetPixel(0, 0), (Color32{0, 0, 0, 0}));

  const StoryData& newTale = *DataManager::storyTable.at(taleCopy->id);
  EXPECT_EQ(newTale.characters[0], miaCopy->id);
  EXPECT_EQ(newTale.characters[1], *Guid::Parse(HERO));
  ASSERT_EQ(newTale.scenes.size(), 2u);
  for (size_t n = 0; n < 2; ++n) {
    EXPECT_NE(newTale.scenes[n], tale->scenes[n]);
    const SceneData& scene = *DataManager::sceneTable.at(newTale.scenes[n]);
    EXPECT_EQ(scene.background, n == 0 ? gardenCopy->id : park.guid);
    ASSERT_TRUE(scene.actorData.Find(miaCopy->id));
    const CommandData& signal = scene.actorData.Find(miaCopy->id)->commands->at(0);
    EXPECT_EQ(*signal.stringArgs.Find(std::string_view("From")), miaCopy->id.ToString());
    EXPECT_EQ(*signal.stringArgs.Find(std::string_view("To")), std::string(HERO));
  }
  // The copied scene plays the copy of the roar; the live scene still plays the live one.
  engine::AudioClipPtr played = RecordingPlayed(again, *DataManager::sceneTable.at(newTale.scenes[0]));
  ASSERT_TRUE(played);
  EXPECT_EQ(played, again.GetSoundAudio(roarCopy->id)->clip);
  EXPECT_EQ(played->samples(), Wave(1600, 300));
  EXPECT_EQ(again.GetSound(roarCopy->id)->name, "Roar");
  EXPECT_EQ(RecordingPlayed(again, *DataManager::sceneTable.at(tale->scenes[0])), again.GetSoundAudio(roar->guid)->clip);
  EXPECT_EQ(again.soundTable.size(), 3u);
  EXPECT_EQ(DataManager::storyTable.size(), 3u);
}

// A recorded sound's two entries are places in the data folder; names like them are not. A
// manifest from before sounds travelled states no count of them.
TEST(StoryFileNames, SoundEntriesAndManifestsWithoutASoundCount) {
  const Guid id = Guid::NewGuid();
  const std::string stem = "mySounds/" + id.ToString();
  struct Case {
    std::string name;
    bool place, companion;
  };
  for (const Case& c : std::vector<Case>{{stem + ".sound", true, false},
                                         {stem + ".wav", true, true},
                                         {stem + ".WAV", false, false},
                                         {"mySounds/bark.wav", false, false},
                                         {"mySounds/images/" + id.ToString() + ".wav", false, false},
                                         {"myCharacters/" + id.ToString() + ".wav", false, false}}) {
    SCOPED_TRACE(c.name);
    std::optional<storyfiles::EntryName> parsed = storyfiles::ParseEntryName(c.name);
    ASSERT_EQ(parsed.has_value(), c.place);
    if (!parsed) continue;
    EXPECT_EQ(parsed->kind, DocumentKind::Sound);
    EXPECT_EQ(parsed->id, id);
    EXPECT_EQ(parsed->companion, c.companion);
  }

  storyfiles::Manifest manifest;
  manifest.entries = {{"myCharacters/" + id.ToString() + ".character", 3, 0}};
  std::string old = storyfiles::WriteManifest(manifest);
  const size_t at = old.find("\"sounds\":0,");
  ASSERT_NE(at, std::string::npos);
  old.erase(at, std::string("\"sounds\":0,").size());
  std::string error;
  EXPECT_TRUE(storyfiles::ReadManifest(old, &error)) << error;
  // One that carries a sound states its count.
  manifest.entries.push_back({stem + ".sound", 3, 0});
  std::string unstated = storyfiles::WriteManifest(manifest);
  const std::string one = "\"sounds\":1";
  unstated.replace(unstated.find(one), one.size(), "\"sounds\":0");
  EXPECT_FALSE(storyfiles::ReadManifest(unstated, &error));
  EXPECT_NE(error.find("sounds"), std::string::npos) << error;
}

TEST_F(StoryFileTest, AnExportThatCannotBeWrittenLeavesNoFileAndSaysSo) {
  DataManager& dm = Create();
  MakeLibrary(dm);
  const storyfiles::Report report = Export(dm, nullptr, "no-such-folder/all.storystage");
  EXPECT_EQ(report.refusal, storyfiles::Refusal::CannotWrite);
  EXPECT_FALSE(report.detail.empty());
  EXPECT_EQ(out.CountFiles(""), 0);

  // Stopped before it starts, and while its own thread writes it: no file; only a cancel that
  // comes once the archive is whole (the thread may be that quick) leaves the file, whole.
  engine::BackgroundWriter::SetThreaded(true);
  for (int steps : {0, 1, 3}) {
    auto task = storyfiles::ExportLibrary(dm, out / "cancelled.storystage");
    for (int i = 0; i < steps; ++i) task->Step(0);
    task->Cancel();
    if (steps == 0 || task->Result().refusal != storyfiles::Refusal::None) {
      EXPECT_EQ(task->Result().refusal, storyfiles::Refusal::CannotWrite);
      EXPECT_EQ(out.CountFiles(""), 0) << steps << " steps";
    } else {
      engine::BackgroundWriter::SetThreaded(false);
      EXPECT_EQ(Import(Wipe(), out / "cancelled.storystage").refusal, storyfiles::Refusal::None);
      return;
    }
  }
  // Not stopped: written whole on its thread while the steps show it going.
  auto task = storyfiles::ExportLibrary(dm, out / "threaded.storystage");
  while (!task->Step(0)) EXPECT_LT(task->Progress(), 1.f);
  engine::BackgroundWriter::SetThreaded(false);
  ASSERT_EQ(task->Result().refusal, storyfiles::Refusal::None) << task->Result().detail;
  EXPECT_EQ(out.CountFiles(""), 1);
  EXPECT_EQ(Import(Wipe(), out / "threaded.storystage").refusal, storyfiles::Refusal::None);
}

TEST_F(StoryFileTest, WorkGoesInSlicesWithProgressUpToTheEnd) {
  DataManager& dm = Create();
  MakeLibrary(dm);
  // An export goes in slices where it is written on a thread of its own.
  engine::BackgroundWriter::SetThreaded(true);
  auto exporting = storyfiles::ExportLibrary(dm, out / "all.storystage");
  int steps = 0;
  float last = 0;
  while (!exporting->Step(0)) {
    EXPECT_GE(exporting->Progress(), last);
    last = exporting->Progress();
    ++steps;
  }
  if (engine::BackgroundWriter::Threaded()) {
    EXPECT_GT(steps, 5);  // in a browser page: one slice
  }
  EXPECT_EQ(exporting->Progress(), 1.f);
  engine::BackgroundWriter::SetThreaded(false);

  DataManager& fresh = Wipe();
  auto importing = storyfiles::Import(fresh, out / "all.storystage");
  steps = 0;
  last = 0;
  while (!importing->Step(0)) {
    EXPECT_GE(importing->Progress(), last);
    last = importing->Progress();
    ++steps;
  }
  EXPECT_GT(steps, 5);
  EXPECT_EQ(importing->Result().refusal, storyfiles::Refusal::None);
}

// Saves written at once, and saves on the writer thread (a window's way), where a failure is
// known only once the file was tried: a story one of whose scenes cannot be written does not
// come in, the import stops there and says so, and what came in before it is whole.
class StoryFileWriteTest : public StoryFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(StoryFileWriteTest, AStoryWhoseSceneCannotBeWrittenStaysOutAndTheImportStops) {
  DataManager& dm = Create();
  MakeLibrary(dm);
  ASSERT_EQ(Export(dm, tale.get(), "tale.storystage").refusal, storyfiles::Refusal::None);
  DataManager& fresh = Wipe();
  engine::BackgroundWriter::SetThreaded(GetParam());
  // A folder where the scene's file must go: writing it fails.
  std::filesystem::create_directories(files() / ("myStories/scenes/" + tale->scenes[1].ToString() + ".scene"));

  const storyfiles::Report report = Import(fresh, out / "tale.storystage");
  engine::BackgroundWriter::SetThreaded(false);
  EXPECT_EQ(report.refusal, storyfiles::Refusal::CannotWrite);
  const storyfiles::Item* story = Find(report, DocumentKind::Story, "Tale");
  ASSERT_TRUE(story);
  EXPECT_EQ(story->outcome, Outcome::Failed);
  EXPECT_EQ(story->reason, "could not be written");
  EXPECT_EQ(Find(report, DocumentKind::Character, "Mia")->outcome, Outcome::Added);
  EXPECT_TRUE(DataManager::storyTable.empty());
  EXPECT_FALSE(DataManager::sceneTable.count(tale->scenes[0]));
  EXPECT_FALSE(files().Exists("myStories/" + tale->guid.ToString() + ".story"));

  DataManager& again = Restart();
  EXPECT_TRUE(DataManager::storyTable.empty());
  EXPECT_TRUE(again.customCharacters.count(mia->guid));
  EXPECT_TRUE(again.backgroundTable.count(garden->guid));
}

INSTANTIATE_TEST_SUITE_P(AtOnceAndOnTheWriterThread, StoryFileWriteTest, ::testing::Bool());
