// Start-up: folders, loading order, built-in content, lookups and bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "data/DataTestContent.h"

using namespace data;
using namespace testing_data;
using engine::LogLevel;

namespace {

// Names the four frames through CharacterFrameName for the same id, so the document agrees with
// the image files WriteCharacter stores. Called on its own, it gives a second document that shares
// the images of an existing character.
std::string CharacterJson(const Guid& id, const std::string& name) {
  CharacterData c;
  c.guid = id;
  c.name = name;
  for (int i = 0; i < 4; ++i) c.frames[size_t(i)] = DataManager::CharacterFrameName(id, i);
  return FileFormat::Write(c);
}

// Frame i is filled with red value i, so a pixel tells which of the four frames was loaded. The
// time is set last and on the document alone, because writing the file would renew its time and
// lose the loading order the caller asks for.
void WriteCharacter(const TempFolder& f, const Guid& id, const std::string& name, int time) {
  const std::string file = "myCharacters/" + id.ToString() + ".character";
  f.Write(file, CharacterJson(id, name));
  for (int i = 0; i < 4; ++i)
    f.Write("myCharacters/images/" + DataManager::CharacterFrameName(id, i), FrameBytes({uint8_t(i), 0, 0, 255}));
  f.SetTime(file, time);
}

}  // namespace

class StartupTest : public StoreTest {};

TEST_F(StartupTest, EmptyDataFolderCreatesFoldersAndOffersBuiltIns) {
  // Starting from 30 makes the later check for 60 meaningful: creating the store has to change the
  // rate itself.
  engine::App::SetTargetFrameRate(30);
  DataManager& dm = Create();
  EXPECT_EQ(DataManager::Instance, &dm);
  for (const char* folder : {"myCharacters", "myCharacters/images", "myBackgrounds", "myBackgrounds/tiles",
                             "myBackgrounds/tiles/images", "myStories", "myStories/scenes"})
    EXPECT_TRUE(std::filesystem::is_directory(files() / folder)) << folder;
  EXPECT_EQ(dm.characterFolderPath, files() / "myCharacters");
  EXPECT_EQ(dm.backgroundTileFrameFolderPath, files() / "myBackgrounds/tiles/images");
  EXPECT_EQ(dm.sceneFolderPath, files() / "myStories/scenes");
  EXPECT_TRUE(dm.customCharacters.empty());
  EXPECT_TRUE(dm.sortedCharacterList.empty());
  EXPECT_TRUE(dm.backgroundTable.empty());
  // Both tables are static and so outlive a store, which means this also shows that nothing from
  // an earlier one is left in them.
  EXPECT_TRUE(DataManager::storyTable.empty());
  EXPECT_TRUE(DataManager::sceneTable.empty());
  EXPECT_EQ(dm.premadeCharacterList, (std::vector<Guid>{*Guid::Parse(HERO), *Guid::Parse(PAL)}));
  ASSERT_EQ(dm.PremadeBackgrounds.size(), 1u);
  EXPECT_EQ(dm.PremadeBackgrounds[0]->name, "Park");
  EXPECT_EQ(dm.tileTable.size(), 2u);  // the built-in tiles
  EXPECT_EQ(DataManager::sceneStack, std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(engine::App::TargetFrameRate(), 60);
  ASSERT_TRUE(dm.GetAudioClip("Pop"));
  EXPECT_EQ(dm.GetAudioClip("Pop")->name(), "Pop");
  EXPECT_FALSE(dm.GetAudioClip("Boing"));
  EXPECT_FALSE(dm.GetAudioClip("Nope"));
}

// Tests and benchmarks find the stored files through these fields.
TEST_F(StartupTest, EachFolderFieldNamesItsFolder) {
  DataManager& dm = Create();
  // Pairs a pointer to the field with the folder expected in it, so a failure in the loop points
  // at one field rather than at the whole set.
  const std::pair<const std::string*, const char*> fields[] = {
      {&dm.characterFolderPath, "myCharacters"},
      {&dm.characterFrameDataPath, "myCharacters/images"},
      {&dm.backgroundFolderPath, "myBackgrounds"},
      {&dm.backgroundTileFolderPath, "myBackgrounds/tiles"},
      {&dm.backgroundTileFrameFolderPath, "myBackgrounds/tiles/images"},
      {&dm.storyFolderPath, "myStories"},
      {&dm.sceneFolderPath, "myStories/scenes"}};
  for (const auto& [field, folder] : fields) EXPECT_EQ(*field, files() / folder);
}

// A save killed part-way leaves its temporary file; start-up removes those, in every folder,
// and nothing else.
TEST_F(StartupTest, LeftoversOfKilledSavesGoFromEveryFolderAndNothingElseDoes) {
  const Guid hero = Guid::NewGuid();
  WriteCharacter(files(), hero, "Hero", 1);
  const std::string folders[] = {"myCharacters", "myCharacters/images", "myBackgrounds", "myBackgrounds/tiles",
                                 "myBackgrounds/tiles/images", "myStories", "myStories/scenes"};
  // Plants three look-alikes in each folder: a leftover to be removed, a file that differs in
  // lacking the leading dot, and a directory whose name fits the pattern. Together they pin both
  // conditions for removal, the dotted name and being a file.
  for (const std::string& folder : folders) {
    files().Write(folder + "/.a.json.tmp12_0", "{");
    files().Write(folder + "/a.json.tmp12_0", "kept");
    std::filesystem::create_directories(files() / (folder + "/.b.json.tmp12_1"));
  }
  engine::LogCapture log;
  DataManager& dm = Create();
  for (const std::string& folder : folders) {
    const std::string leftover = files() / (folder + "/.a.json.tmp12_0");
    EXPECT_FALSE(std::filesystem::exists(leftover)) << folder;
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Removed the leftover temporary file " + leftover)) << folder;
    EXPECT_TRUE(files().Exists(folder + "/a.json.tmp12_0")) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(files() / (folder + "/.b.json.tmp12_1"))) << folder;
  }
  // The sweep also runs through the folders that hold this character, so its document and its four
  // images must still load afterwards.
  EXPECT_TRUE(dm.customCharacters.count(hero));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(dm.GetCharacterFrame(hero, i)) << i;
  // The look-alikes that stay behind must not be taken for documents either, since their content,
  // such as "kept", would fail to parse and log an error.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(StartupTest, SecondStoreLoadsNothingAndKeepsTheFirst) {
  DataManager& dm = Create();
  // Written between the two calls, so a second scan of the folders would bring this character into
  // the table.
  WriteCharacter(files(), Guid::NewGuid(), "Late", 5);
  DataManager& again = Create();
  EXPECT_EQ(&again, &dm);
  EXPECT_TRUE(dm.customCharacters.empty());
  // Loading the built-in content a second time would show here as 2.
  EXPECT_EQ(dm.PremadeBackgrounds.size(), 1u);
}

// Loading order follows the file times, not the order of writing. By time the character files run
// b (10), c (20), a (30), then the copy with b's GUID (40). The copy replaces the first b and also
// moves it to the end of the list, giving c, a, b with three entries.
TEST_F(StartupTest, UserDocumentsOldestFirstAndLaterDuplicateReplaces) {
  const Guid a = Guid::NewGuid(), b = Guid::NewGuid(), c = Guid::NewGuid();
  WriteCharacter(files(), a, "A", 30);
  WriteCharacter(files(), b, "B", 10);
  WriteCharacter(files(), c, "C", 20);
  // Another file holding b's GUID, newer than every other file.
  files().Write("myCharacters/copy.character", CharacterJson(b, "B again"));
  files().SetTime("myCharacters/copy.character", 40);

  BackgroundData older, newer;
  older.guid = Guid::NewGuid();
  newer.guid = Guid::NewGuid();
  // The newer background is written first, so creation order and expected order are opposites and
  // cannot be confused.
  files().Write("myBackgrounds/" + newer.guid.ToString() + ".json", FileFormat::Write(newer));
  files().Write("myBackgrounds/" + older.guid.ToString() + ".json", FileFormat::Write(older));
  files().SetTime("myBackgrounds/" + newer.guid.ToString() + ".json", 9);
  files().SetTime("myBackgrounds/" + older.guid.ToString() + ".json", 8);

  DataManager& dm = Create();
  EXPECT_EQ(dm.sortedCharacterList, (std::vector<Guid>{c, a, b}));
  EXPECT_EQ(dm.customCharacters.at(b)->name, "B again");
  EXPECT_EQ(dm.customCharacters.size(), 3u);
  EXPECT_EQ(dm.sortedBGList, (std::vector<Guid>{older.guid, newer.guid}));
  ASSERT_TRUE(dm.GetTexture(DataManager::CharacterFrameName(a, 2)));
  // Red is 2 because WriteCharacter puts the frame index there, which proves that frame 2 was not
  // swapped with another.
  EXPECT_EQ(dm.GetTexture(DataManager::CharacterFrameName(a, 2))->GetPixel(0, 0), engine::Color32(2, 0, 0, 255));
}

// Alpha 127 and 128 stand on the two sides of the threshold. A pixel at 127 is cleared completely,
// colour included, to (0, 0, 0, 0), while one at 128 keeps its colour and its partial alpha.
TEST_F(StartupTest, BuiltInCharacterAlphaThreshold) {
  storage.ReindexResources();
  auto t = Template("Ghost", HERO, {0, 0, 0, 0});
  t.texStand1->SetPixel(0, 0, {10, 20, 30, 127});
  t.texStand1->SetPixel(1, 0, {10, 20, 30, 128});
  // The fourth template texture becomes frame 3. Pixel (12, 12) is the last one of a 13 by 13
  // frame, so a copy that stops short would miss it.
  t.texWalk2->SetPixel(12, 12, {1, 2, 3, 255});
  // Calls DataManager::Create directly instead of the fixture's helper, because this case needs
  // its own template with the edited pixels.
  DataManager& dm = *DataManager::Create(Template("Default", "", {}), {t});
  const Guid id = *Guid::Parse(HERO);
  auto frame0 = dm.GetTexture(DataManager::CharacterFrameName(id, 0));
  ASSERT_TRUE(frame0);
  EXPECT_EQ(frame0->GetPixel(0, 0), engine::Color32(0, 0, 0, 0));
  EXPECT_EQ(frame0->GetPixel(1, 0), engine::Color32(10, 20, 30, 128));
  EXPECT_EQ(dm.GetCharacterFrame(id, 3)->GetPixel(12, 12), engine::Color32(1, 2, 3, 255));
  // The store holds its own copies, not the templates.
  EXPECT_NE(frame0, t.texStand1);
  // The clearing of faint pixels must happen in the store's copy; done in place, it would have
  // turned this template pixel into zeros.
  EXPECT_EQ(t.texStand1->GetPixel(0, 0), engine::Color32(10, 20, 30, 127));
  ASSERT_TRUE(dm.GetCharacter(id));
  EXPECT_EQ(dm.GetCharacter(id)->name, "Ghost");
  EXPECT_TRUE(dm.IsCharacterPremade(id));
}

// Opaque black in a built-in background becomes (28, 23, 23, 255) at list positions 0 to 3 and
// stays black from position 4 on. Five backgrounds with the same frame show both sides of that
// limit.
TEST_F(StartupTest, DarkPixelsOfTheFirstFourBuiltInBackgroundsOnly) {
  std::vector<std::string> names;
  std::vector<BackgroundData> bgs;
  for (int j = 0; j < 5; ++j) {
    auto frame = FrameBytes({0, 0, 0, 255});
    // Pixels take four bytes, so index 4 * 1 + 3 = 7 is the alpha of the second pixel. At 254 it
    // is one short of opaque and must stay unchanged in all five backgrounds, so the match needs
    // full alpha as well as black.
    frame[4 * 1 + 3] = 254;  // pixel (1, 0): (0, 0, 0, 254)
    names.push_back("bg" + std::to_string(j));
    bgs.push_back(WriteBuiltinBackground(storage.resources(), names.back(), {{frame}}));
  }
  WriteBackgroundList(storage.resources(), names);
  DataManager& dm = Create();
  ASSERT_EQ(dm.PremadeBackgrounds.size(), 5u);
  for (int j = 0; j < 5; ++j) {
    auto tile = dm.tileTable.at(bgs[size_t(j)].tileset[0]);
    auto image = dm.GetTexture(tile->frames[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(0, 0), j < 4 ? engine::Color32(28, 23, 23, 255) : engine::Color32(0, 0, 0, 255)) << j;
    EXPECT_EQ(image->GetPixel(1, 0), engine::Color32(0, 0, 0, 254)) << j;
  }
}

// The recolouring goes by position in the background list, not by how many backgrounds have loaded
// so far. Counting the loaded ones would put bg4 at position 3 and recolour it.
TEST_F(StartupTest, DarkPixelPositionCountsListEntriesThatFailedToLoad) {
  // "Missing" takes position 0, so the fourth background that loads stands at position 4.
  std::vector<std::string> names = {"Missing"};
  std::vector<BackgroundData> bgs;
  // Here j is the position in the list, while bgs holds just the backgrounds that exist, hence the
  // index j - 1 further down.
  for (int j = 1; j < 5; ++j) {
    names.push_back("bg" + std::to_string(j));
    bgs.push_back(WriteBuiltinBackground(storage.resources(), names.back(), {{FrameBytes({0, 0, 0, 255})}}));
  }
  WriteBackgroundList(storage.resources(), names);
  DataManager& dm = Create();
  ASSERT_EQ(dm.PremadeBackgrounds.size(), 4u);
  for (int j = 1; j < 5; ++j) {
    auto image = dm.GetTexture(dm.tileTable.at(bgs[size_t(j - 1)].tileset[0])->frames[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetPixel(5, 5), j < 4 ? engine::Color32(28, 23, 23, 255) : engine::Color32(0, 0, 0, 255)) << j;
  }
}

TEST_F(StartupTest, LookupsThatMiss) {
  DataManager& dm = Create();
  const Guid nobody = *Guid::Parse("01234567-89ab-4def-8123-456789abcdef");
  engine::LogCapture log;
  EXPECT_FALSE(dm.GetCharacter(nobody));
  // The message has no space between "ID" and the GUID, and the check compares the text as it
  // stands.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to find character of ID01234567-89ab-4def-8123-456789abcdef"));
  EXPECT_FALSE(dm.GetBackground(nobody));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "background 01234567-89ab-4def-8123-456789abcdef not found"));
  EXPECT_FALSE(dm.GetScene(nobody));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "scene 01234567-89ab-4def-8123-456789abcdef not found"));
  EXPECT_FALSE(dm.GetTexture("no such frame"));
  EXPECT_FALSE(dm.IsCharacterPremade(nobody));
  // Three lines for five misses: GetTexture and IsCharacterPremade report a miss through their
  // result and log nothing.
  EXPECT_EQ(log.Lines().size(), 3u);
  log.Clear();
  // The lookup hands out the same object that the list of built-in backgrounds holds, not a copy.
  EXPECT_EQ(dm.GetBackground(park.guid), dm.PremadeBackgrounds[0]);
  EXPECT_TRUE(dm.GetCharacter(*Guid::Parse(PAL)));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StartupTest, MissingAndWrongSizedFrameFilesLoadWithoutImage) {
  TileData tile;
  tile.guid = Guid::NewGuid();
  // One name for each outcome: "aaaa" gets a full image file, "bbbb" gets no file, and "cccc" gets
  // 675 bytes, one short of the 676 that a frame takes.
  tile.frames = {"aaaa", "bbbb", "cccc"};
  files().Write("myBackgrounds/tiles/" + tile.guid.ToString() + ".json", FileFormat::Write(tile));
  files().Write("myBackgrounds/tiles/images/aaaa.txt", FrameBytes({1, 2, 3, 4}));
  files().Write("myBackgrounds/tiles/images/cccc.txt", std::string(675, 'x'));
  engine::LogCapture log;
  DataManager& dm = Create();
  ASSERT_TRUE(dm.tileTable.count(tile.guid));
  EXPECT_TRUE(dm.GetTexture("aaaa"));
  // A user frame that failed to load still has an entry in the table, with no image in it. Finding
  // the key therefore does not mean that there is a picture; callers have to check the pointer.
  EXPECT_TRUE(dm.textureTable.count("bbbb"));
  EXPECT_FALSE(dm.GetTexture("bbbb"));
  EXPECT_FALSE(dm.GetTexture("cccc"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "failed to load texture " + (files() / "myBackgrounds/tiles/images/bbbb.txt")));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "failed to load texture " + (files() / "myBackgrounds/tiles/images/cccc.txt") +
                                                  ": 675 bytes, expected 676"));
}

TEST_F(StartupTest, UnsafeFrameNamesAreNeverRead) {
  // Both files hold a complete frame and lie exactly where the character's first two names lead
  // from myCharacters/images. If those paths were followed, the load would succeed and the missing
  // textures below would show up as present.
  files().Write("secret.txt", FrameBytes({1, 1, 1, 255}));
  files().Write("myBackgrounds/secret", FrameBytes({1, 1, 1, 255}));
  TileData tile;
  tile.guid = Guid::NewGuid();
  tile.frames = {"../../secret", "..", "", "a\\b"};
  files().Write("myBackgrounds/tiles/" + tile.guid.ToString() + ".json", FileFormat::Write(tile));
  const Guid cid = Guid::NewGuid();
  files().Write("myCharacters/" + cid.ToString() + ".character",
                "{\"frames\":[\"../../secret.txt\",\"../../myBackgrounds/secret\",\".\",\"/etc/passwd\"],\"guid\":\"" +
                    cid.ToString() + "\"}");
  engine::LogCapture log;
  DataManager& dm = Create();
  // The names are taken from the loaded documents, so the tile and the character themselves are
  // kept; it is the images behind such names that are refused.
  for (const std::string& name : dm.tileTable.at(tile.guid)->frames) EXPECT_FALSE(dm.GetTexture(name)) << name;
  for (const std::string& name : dm.customCharacters.at(cid)->frames) EXPECT_FALSE(dm.GetTexture(name)) << name;
  EXPECT_TRUE(log.ContainsSubstring("not a plain file name"));

  // Saving and deleting leave those paths alone as well.
  dm.textureTable["../../secret.txt"] = Picture({9, 9, 9, 255});
  log.Clear();
  // The picture just placed in the table under "../../secret.txt" gives the save something to
  // write to that path. The save still reports success, and the file must keep its old bytes.
  EXPECT_TRUE(dm.SaveCharacter(*dm.customCharacters.at(cid)));
  // The length 676 is given because the frame bytes have no terminator. The string copies them
  // before the temporary from FrameBytes goes away at the end of the statement.
  EXPECT_EQ(files().Read("secret.txt"), std::string(reinterpret_cast<const char*>(FrameBytes({1, 1, 1, 255}).data()), 676));
  dm.DeleteCharacter(*dm.customCharacters.at(cid));
  dm.DeleteTile(*dm.tileTable.at(tile.guid));
  EXPECT_TRUE(files().Exists("secret.txt"));
  EXPECT_TRUE(files().Exists("myBackgrounds/secret"));
  // The tile also holds the names "" and "..", which denote folders rather than files when joined
  // to a path, so deleting it must leave the images folder standing.
  EXPECT_TRUE(std::filesystem::is_directory(files() / "myBackgrounds/tiles/images"));
}

TEST_F(StartupTest, BadFilesAreSkippedWithAnErrorAndTheRestLoads) {
  // Brackets nested 100000 deep are well-formed JSON, but a parser that recurses without a limit
  // would run out of stack on them. They have to end as an ordinary logged error.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // Ranges from no text at all, through cut-off and binary text, to valid JSON of the wrong shape.
  // The binary entry passes its length, 4 bytes plus the 8 of " garbage" = 12, because it begins
  // with a zero byte that would otherwise end the string at once.
  const std::vector<std::string> bad = {"",
                                        "{\"guid\":",
                                        "[]",
                                        deep,
                                        std::string("\x00\x01\xfe\xff garbage", 12),
                                        "{\"name\":[1]}",
                                        "{\"guid\":\"not a guid\"}"};
  const char* kinds[][2] = {{"myCharacters", ".character"},
                            {"myBackgrounds", ".json"},
                            {"myBackgrounds/tiles", ".json"},
                            {"myStories", ".story"},
                            {"myStories/scenes", ".scene"}};
  // Puts all the bad contents into each folder under the extension that its loader looks for; the
  // index in the file name leads back to the entry in bad.
  for (auto& kind : kinds)
    for (size_t i = 0; i < bad.size(); ++i)
      files().Write(std::string(kind[0]) + "/bad" + std::to_string(i) + kind[1], bad[i]);
  // A `null` document is skipped quietly.
  files().Write("myStories/null.story", "null");

  // One good document of each kind.
  const Guid cid = Guid::NewGuid();
  WriteCharacter(files(), cid, "Good", 1);
  BackgroundData bg;
  bg.guid = Guid::NewGuid();
  files().Write("myBackgrounds/" + bg.guid.ToString() + ".json", FileFormat::Write(bg));
  TileData tile;
  tile.guid = Guid::NewGuid();
  files().Write("myBackgrounds/tiles/" + tile.guid.ToString() + ".json", FileFormat::Write(tile));
  StoryData story;
  story.guid = Guid::NewGuid();
  files().Write("myStories/" + story.guid.ToString() + ".story", FileFormat::Write(story));
  SceneData scene;
  scene.guid = Guid::NewGuid();
  files().Write("myStories/scenes/" + scene.guid.ToString() + ".scene", FileFormat::Write(scene));

  engine::LogCapture log;
  DataManager& dm = Create();
  EXPECT_EQ(dm.customCharacters.size(), 1u);
  EXPECT_TRUE(dm.customCharacters.count(cid));
  EXPECT_EQ(dm.backgroundTable.size(), 1u);
  EXPECT_TRUE(dm.tileTable.count(tile.guid));
  EXPECT_EQ(dm.tileTable.size(), 3u);  // plus the two built-in tiles
  EXPECT_EQ(DataManager::storyTable.size(), 1u);
  EXPECT_EQ(dm.sortedStoryList.size(), 1u);
  EXPECT_EQ(DataManager::sceneTable.size(), 1u);
  // Exactly one error for each bad file: 7 contents in 5 folders give 35. A second message for the
  // same file, or an error from a good document, would break the count.
  EXPECT_EQ(log.Count(LogLevel::Error), int(bad.size() * 5));
  for (auto& kind : kinds)
    for (size_t i = 0; i < bad.size(); ++i)
      EXPECT_TRUE(log.ContainsSubstring(files() / (std::string(kind[0]) + "/bad" + std::to_string(i) + kind[1])))
          << kind[0] << " " << i;
  EXPECT_FALSE(log.ContainsSubstring("null.story"));
  // Nothing was lost: the bad files are still there.
  EXPECT_EQ(files().Read("myStories/bad1.story"), "{\"guid\":");
}

TEST_F(StartupTest, BuiltInContentProblemsAreLoggedAndSkipped) {
  // Two tiles with one frame each, so that the two kinds of loss can be tried separately within
  // one background.
  auto broken = WriteBuiltinBackground(storage.resources(), "Broken", {{FrameBytes({1, 1, 1, 255})}, {FrameBytes({2, 2, 2, 255})}});
  // Lose one tile document and the frame of the other.
  std::filesystem::remove(storage.resources() / ("myBackgrounds/tiles/" + broken.tileset[0].ToString() + ".json"));
  TileData second;
  {
    auto text = storage.resources().Read("myBackgrounds/tiles/" + broken.tileset[1].ToString() + ".json");
    // The frame's file name is found only inside the tile document, so the document is read before
    // the image can be removed.
    second = *FileFormat::ReadTile(text);
    std::filesystem::remove(storage.resources() / ("myBackgrounds/tiles/images/" + second.frames[0] + ".bytes"));
  }
  storage.resources().Write("myBackgrounds/Garbled.json", "{{{");
  // Failing entries come before the good ones, so loading has to carry on past them to reach
  // "Park".
  WriteBackgroundList(storage.resources(), {"Missing", "Garbled", "Broken", "Park"});
  engine::LogCapture log;
  DataManager& dm = Create();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to find background myBackgrounds/Missing"));
  EXPECT_TRUE(log.ContainsSubstring("Failed to deserialize background Garbled"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to find tile myBackgrounds/tiles/" + broken.tileset[0].ToString()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to find tile frame myBackgrounds/tiles/images/" + second.frames[0]));
  // "Missing" and "Garbled" drop out, but "Broken" stays in the list although one of its tiles and
  // the frame of the other are gone.
  ASSERT_EQ(dm.PremadeBackgrounds.size(), 2u);
  EXPECT_EQ(dm.PremadeBackgrounds[0]->name, "Broken");
  EXPECT_EQ(dm.PremadeBackgrounds[1]->name, "Park");
  EXPECT_TRUE(dm.tileTable.count(broken.tileset[1]));
  // Unlike a user frame that fails to load, a missing built-in frame leaves no entry in the
  // texture table at all.
  EXPECT_FALSE(dm.textureTable.count(second.frames[0]));

  // While a store exists, another Create returns it without loading anything, so it has to be
  // destroyed before the missing list can be noticed.
  DataManager::DestroyInstance();
  std::filesystem::remove(storage.resources() / "backgroundList.json");
  log.Clear();
  DataManager& again = Create();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Failed to find background list"));
  EXPECT_TRUE(again.PremadeBackgrounds.empty());
}

// Files no editor writes: none of them hangs, aborts or stops the good documents beside them,
// and each is named in the log.
TEST_F(StartupTest, HostileFilesAreSkippedAndTheRestLoads) {
  const Guid good = Guid::NewGuid(), odd = Guid::NewGuid(), locked = Guid::NewGuid();
  WriteCharacter(files(), good, "Good", 1);
  // Starts with four good images. The table below replaces frames 0 to 2 with unusable ones where
  // the platform allows it, and frame 3 is left intact to show that the rest of the character
  // still loads.
  WriteCharacter(files(), odd, "Odd frames", 2);
  StoryData story;
  story.guid = Guid::NewGuid();
  files().Write("myStories/" + story.guid.ToString() + ".story", FileFormat::Write(story));
  TileData lockedTile;
  lockedTile.guid = locked;

  auto frame = [&](int i) { return "myCharacters/images/" + DataManager::CharacterFrameName(odd, i); };
#ifndef __EMSCRIPTEN__
  auto sparse = [&](const std::string& relative) {
    files().Write(relative, "");
    // Resizing sets the length without writing data: 100 * 2^30 = 107374182400 bytes, the number
    // in the expected messages. A loader has to check the size before it reads or reserves memory.
    std::filesystem::resize_file(files() / relative, 100ull << 30);  // 100 GB, no blocks
  };
  auto fifo = [&](const std::string& relative) {
    // For the frame, WriteCharacter has already left a regular file under this name, and mkfifo
    // fails when the name is taken.
    std::filesystem::remove(files() / relative);
    ASSERT_EQ(::mkfifo((files() / relative).c_str(), 0644), 0);
  };
#endif
  // Root reads a file whatever its mode says; a link to itself is unreadable for everyone. The
  // browser's file system says everyone is root and applies modes to all.
#ifdef __EMSCRIPTEN__
  const bool root = false;
#else
  const bool root = ::geteuid() == 0;
#endif
  // One row for each kind of unusable file: how to make it and what the log must say about it. The
  // file is kept relative to the data folder and is passed to make as its argument.
  struct Hostile {
    const char* what;
    std::string file;
    std::function<void(const std::string&)> make;
    std::string logged;  // the log line's end after the path; empty: not logged
  };
  // Building the table creates nothing yet; the loop after it calls make. The size limits differ
  // by kind: a frame may have 676 bytes and a document 67108864, which is 64 * 2^20. For the empty
  // document the expected text stops after the colon, leaving the parser's wording open.
  const std::vector<Hostile> table = {
      {"zero-byte frame", frame(2), [&](const std::string& f) { files().Write(f, ""); }, ": 0 bytes, expected 676"},
      {"zero-byte document", "myStories/empty.story", [&](const std::string& f) { files().Write(f, ""); }, ": "},
      {"folder named like a document", "myStories/scenes/folder.scene",
       [&](const std::string& f) { std::filesystem::create_directories(files() / f); }, ": not a regular file"},
      {"link to itself", "myBackgrounds/loop.json",
       [&](const std::string& f) { std::filesystem::create_symlink(files() / f, files() / f); },
       std::string(": ") + std::strerror(ELOOP)},
      {"unreadable file", "myBackgrounds/tiles/" + locked.ToString() + ".json",
       [&](const std::string& f) {
         // The content is a valid tile, so the permissions taken away next are the one thing that
         // can keep it from loading.
         files().Write(f, FileFormat::Write(lockedTile));
         std::filesystem::permissions(files() / f, std::filesystem::perms::none);
       },
       root ? "" : std::string(": ") + std::strerror(EACCES)},
#ifndef __EMSCRIPTEN__  // the browser's in-memory file system makes no FIFOs and no sparse files
      {"FIFO frame", frame(0), fifo, ": not a regular file"},
      {"huge sparse frame", frame(1), sparse, ": 107374182400 bytes, more than the limit of 676"},
      {"huge document", "myStories/huge.story", sparse, ": 107374182400 bytes, more than the limit of 67108864"},
      {"FIFO document", "myCharacters/pipe.character", fifo, ": not a regular file"},
#endif
  };
  for (const Hostile& h : table) {
    // Neither create_symlink nor mkfifo makes parent folders, and the store that would create them
    // has not been started yet.
    std::filesystem::create_directories(std::filesystem::path(files() / h.file).parent_path());
    h.make(h.file);
  }

  engine::LogCapture log;
  alarm(60);  // a start-up that waits on a FIFO fails the test instead of hanging it
  DataManager& dm = Create();
  // Cancels the pending alarm; otherwise its signal could end the process during a later test.
  alarm(0);

  ASSERT_TRUE(dm.customCharacters.count(good));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(dm.GetCharacterFrame(good, i)) << i;
  ASSERT_TRUE(dm.customCharacters.count(odd));
  EXPECT_TRUE(dm.GetCharacterFrame(odd, 3));
  // Just the two written by WriteCharacter: the FIFO named like a character document must not add
  // a third.
  EXPECT_EQ(dm.customCharacters.size(), 2u);
  EXPECT_TRUE(DataManager::storyTable.count(story.guid));
  EXPECT_EQ(DataManager::storyTable.size(), 1u);
  // Root can read the file in spite of its mode, so the tile then loads like any other.
  EXPECT_EQ(dm.tileTable.count(locked), root ? 1u : 0u);
  int logged = 0;
  for (const Hostile& h : table) {
    // Such a row is expected to load without a message, as the unreadable file does for root.
    if (h.logged.empty()) continue;
    ++logged;
    EXPECT_TRUE(log.ContainsSubstring(files() / h.file + h.logged)) << h.what;
  }
  // One line for each expected problem and no others. With all nine rows present that makes 9 for
  // an ordinary user and 8 for root.
  EXPECT_EQ(int(log.Lines().size()), logged);
}
