// Files from outside: each hostile file is refused, or comes in only in part, as stated; none
// writes outside the data folder or touches a live document.
#include <sys/stat.h>

#include "data/SoundFormat.h"
#include "storyfiles/StoryFileFixture.h"

using namespace testing_storyfiles;
using storyfiles::Refusal;
using Outcome = storyfiles::Item::Outcome;

namespace {

// One flat, opaque picture as a string, the form RawEntry carries. Different shades give entries
// with different bytes.
std::string Frame(uint8_t shade) {
  std::vector<uint8_t> bytes = FrameBytes({shade, shade, shade, 255});
  return std::string(bytes.begin(), bytes.end());
}

// The document goes through the store's own writer and frame naming, so it is well formed and its
// four frames match the picture entries CharacterEntries adds. A case then fails only for what it
// spoils on purpose.
std::string CharacterText(const Guid& id, const std::string& name) {
  CharacterData c;
  c.guid = id;
  c.name = name;
  for (int i = 0; i < 4; ++i) c.frames[size_t(i)] = DataManager::CharacterFrameName(id, i);
  return FileFormat::Write(c);
}

// A character and its four pictures, as entries.
std::vector<RawEntry> CharacterEntries(const Guid& id, const std::string& name, size_t pictureBytes = FRAME_BYTES) {
  // The order matters to the cases below: index 0 is the document, 1 to 4 are its pictures. A
  // `pictureBytes` smaller than a frame cuts every picture short, while the manifest, computed
  // later, still agrees with the cut bytes.
  std::vector<RawEntry> entries = {{"myCharacters/" + id.ToString() + ".character", CharacterText(id, name)}};
  for (int i = 0; i < 4; ++i)
    entries.push_back({"myCharacters/images/" + DataManager::CharacterFrameName(id, i), Frame(100).substr(0, pictureBytes)});
  return entries;
}

// One row of the table. With a refusal other than None, the import must leave the library as it
// was and list no items; with None, the counts and the reason below are checked instead.
struct Hostile {
  const char* what;
  std::function<void(const std::string& path, const std::string& good)> make;  // `good`: a sound story file
  Refusal refusal;
  storyfiles::Limits limits = {};
  // For a file that comes in in part: how many items come in, and how many fail.
  size_t added = 0, failed = 0;
  // It is looked for in every failed item. The empty default is found in any string, so a row that
  // leaves it out makes no demand on the reason.
  const char* reason = "";  // part of the failed one's reason
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// `more` is taken by value so that a braced list of entries can be passed directly.
void Append(std::vector<RawEntry>& to, std::vector<RawEntry> more) { to.insert(to.end(), more.begin(), more.end()); }

}  // namespace

TEST_F(StoryFileTest, HostileFilesAreRefusedOrComeInOnlyInPart) {
  // Shared by the cases that come in in part: this character is the sound item that must still
  // arrive beside the broken one. It is deleted after each such case.
  const Guid stranger = Guid::NewGuid();
  const std::vector<Hostile> cases = {
      {"zip slip", [](const std::string& p, const std::string&) { WriteZip(p, {{"myCharacters/../../evil.txt", "x"}}); },
       Refusal::Unsafe},
      {"absolute name", [](const std::string& p, const std::string&) { WriteZip(p, {{"/tmp/storystage-evil.txt", "x"}}); },
       Refusal::Unsafe},
      {"link", [](const std::string& p, const std::string&) {
         // The file type bits go into the entry's Unix mode; the bytes of a link entry are its
         // target. Size and checksum agree with the manifest, so only the type is wrong.
         WriteZip(p, {{"myCharacters/images/link", "/etc/passwd", true, S_IFLNK | 0777}});
       }, Refusal::Unsafe},
      {"device", [](const std::string& p, const std::string&) {
         WriteZip(p, {{"myCharacters/images/dev", "", true, S_IFCHR | 0666}});
       }, Refusal::Unsafe},
      {"a name outside the storage layout", [](const std::string& p, const std::string&) {
         WriteZip(p, {{"myCharacters/notes.txt", "x"}});
       }, Refusal::Unsafe},
      {"a temporary file's name", [](const std::string& p, const std::string&) {
         // The bytes are a proper picture, which leaves the name as the only thing to object to.
         WriteZip(p, {{"myCharacters/images/.a.tmp12_3", Frame(1)}});
       }, Refusal::Unsafe},
      {"duplicate names", [](const std::string& p, const std::string&) {
         // libzip will not write two entries of one name: the second is renamed in the bytes.
         WriteZip(p, {{"myCharacters/images/dupa", Frame(1), false}, {"myCharacters/images/dupb", Frame(2), false}});
         std::string bytes = ReadFile(p);
         // A name stands in both the entry's own header and the zip's central directory, so every
         // occurrence is changed. The new name has the same length, which keeps all offsets valid:
         // "images/dup" is 10 characters, so `at + 10` is the final b. Both entries are unlisted
         // to keep their names out of the manifest's bytes.
         for (size_t at = bytes.find("images/dupb"); at != std::string::npos; at = bytes.find("images/dupb", at))
           bytes[at + 10] = 'a';
         WriteFile(p, bytes);
       }, Refusal::Unsafe},
      {"zip bomb", [](const std::string& p, const std::string&) {
         // 20 MiB of zeros, which deflate packs to a tiny fraction of that. The row sets no limits
         // of its own, so the default ones must catch it.
         WriteZip(p, {{"myCharacters/images/bomb", std::string(size_t(20) << 20, '\0')}});
       }, Refusal::TooBig},
      {"too many tiny entries", [](const std::string& p, const std::string&) {
         std::vector<RawEntry> entries;
         // 60 entries against a limit of 50, each one small and valid by itself.
         for (int i = 0; i < 60; ++i) entries.push_back({"myCharacters/images/f" + std::to_string(i), Frame(1)});
         WriteZip(p, entries);
       }, Refusal::TooBig, {.maxEntries = 50}},
      {"too many bytes", [](const std::string& p, const std::string&) {
         std::vector<RawEntry> entries;
         // Ten pictures of 676 bytes unpack to 6760, over the row's 5000.
         for (int i = 0; i < 10; ++i) entries.push_back({"myCharacters/images/f" + std::to_string(i), Frame(uint8_t(i))});
         WriteZip(p, entries);
       }, Refusal::TooBig, {.maxBytes = 5000}},
      {"truncated", [](const std::string& p, const std::string& good) { WriteFile(p, ReadFile(good).substr(0, ReadFile(good).size() * 3 / 5)); },
       Refusal::NotAStoryFile},
      {"not a zip", [](const std::string& p, const std::string&) { WriteFile(p, "{\"name\":\"a story\"}"); },
       Refusal::NotAStoryFile},
      {"no manifest", [](const std::string& p, const std::string&) {
         int code = 0;
         // Built with libzip directly because WriteZip always puts a manifest first.
         zip_t* zip = zip_open(p.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
         zip_file_add(zip, "myCharacters/images/a", zip_source_buffer(zip, "a", 1, 0), 0);
         zip_close(zip);
       }, Refusal::NotAStoryFile},
      {"wrong checksum", [stranger](const std::string& p, const std::string&) {
         // Manifest entries follow the order of CharacterEntries, so index 2 is the second
         // picture. Flipping one bit guarantees a different checksum, and that single mismatch
         // must refuse the whole file.
         WriteZip(p, CharacterEntries(stranger, "Stranger"), [](storyfiles::Manifest& m) { m.entries[2].crc32 ^= 1; });
       }, Refusal::Damaged},
      {"an entry the manifest leaves out", [stranger](const std::string& p, const std::string&) {
         std::vector<RawEntry> entries = CharacterEntries(stranger, "Stranger");
         // The picture is still written to the zip; only its manifest line is missing.
         entries[1].listed = false;
         WriteZip(p, entries);
       }, Refusal::Damaged},
      {"a manifest entry the file leaves out", [stranger](const std::string& p, const std::string&) {
         WriteZip(p, CharacterEntries(stranger, "Stranger"),
                  [](storyfiles::Manifest& m) { m.entries.push_back({"myCharacters/images/gone", 1, 0}); });
       }, Refusal::Damaged},
      {"future version", [](const std::string& p, const std::string&) {
         // The entry's folder is none of those the library uses, yet Newer is expected rather than
         // Unsafe: the version has to be judged before the names.
         WriteZip(p, {{"sounds/a.wav", "RIFF"}}, [](storyfiles::Manifest& m) { m.format = storyfiles::FORMAT_VERSION + 1; });
       }, Refusal::Newer},
      {"a document that fails the reader", [stranger](const std::string& p, const std::string&) {
         std::vector<RawEntry> entries = CharacterEntries(stranger, "Stranger");
         const Guid broken = Guid::NewGuid();
         // The guid agrees with the file name, so the frame count is the only error. The checksum
         // is right too, which moves the failure from the whole file to this one item.
         entries.push_back({"myCharacters/" + broken.ToString() + ".character", "{\"frames\":[\"a\"],\"guid\":\"" + broken.ToString() + "\"}"});
         WriteZip(p, entries);
       }, Refusal::None, {}, 1, 1, "frames should have 4 entries, not 1"},
      {"a background whose tile fails the reader", [stranger](const std::string& p, const std::string&) {
         // The background and its other, sound tile stay out with the broken one.
         std::vector<RawEntry> entries = CharacterEntries(stranger, "Stranger");
         // Three items fail: the background, the broken tile and this readable one, which is of no
         // use without its background. Only the stranger is added.
         TileData sound;
         sound.guid = Guid::NewGuid();
         sound.frames = {"f1"};
         const Guid broken = Guid::NewGuid();
         BackgroundData bg;
         bg.guid = Guid::NewGuid();
         bg.tileset = {sound.guid, broken};
         Append(entries, {{"myBackgrounds/tiles/" + sound.guid.ToString() + ".json", FileFormat::Write(sound)},
                          {"myBackgrounds/tiles/images/f1.txt", Frame(7)},
                          {"myBackgrounds/tiles/" + broken.ToString() + ".json", "{\"frames\":7}"},
                          {"myBackgrounds/" + bg.guid.ToString() + ".json", FileFormat::Write(bg)}});
         WriteZip(p, entries);
       }, Refusal::None, {}, 1, 3},
      {"a picture of the wrong size", [stranger](const std::string& p, const std::string&) {
         std::vector<RawEntry> entries = CharacterEntries(stranger, "Stranger");
         // All four pictures are 10 bytes long, yet the character counts as one failed item.
         Append(entries, CharacterEntries(Guid::NewGuid(), "Smudge", 10));
         WriteZip(p, entries);
       }, Refusal::None, {}, 1, 1, "10 bytes, expected 676"},
      {"a recorded sound whose audio does not match its document", [stranger](const std::string& p, const std::string&) {
         std::vector<RawEntry> entries = CharacterEntries(stranger, "Stranger");
         SoundData sound;
         sound.guid = Guid::NewGuid();
         sound.name = "Squeak";
         sound.sampleRate = SOUND_RATE;
         sound.length = 800;
         // The 800 samples match the document's length; only the rate in the WAV header differs
         // from it.
         const std::vector<uint8_t> wav = SoundFormat::WriteWav(std::vector<int16_t>(800, 100), 8000);
         Append(entries, {{"mySounds/" + sound.guid.ToString() + ".wav", std::string(wav.begin(), wav.end())},
                          {"mySounds/" + sound.guid.ToString() + ".sound", FileFormat::Write(sound)}});
         WriteZip(p, entries);
       }, Refusal::None, {}, 1, 1, "sample rate 8000, its document says 16000"},
  };

  DataManager& dm = Create();
  MakeLibrary(dm);
  ASSERT_EQ(Export(dm, tale.get(), "good.storystage").refusal, Refusal::None);
  // Pending writes must land before the first snapshot, or a late one would look like a change
  // made by an import.
  engine::BackgroundWriter::Drain(5);
  // "myCharacters/../../evil.txt" would resolve to this folder, one above the data folder.
  const std::string outside = std::filesystem::path(files().path()).parent_path().string();

  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, since a case that comes in in part may change the folder.
    const auto before = Snapshot(files());
    const size_t characters = dm.customCharacters.size();
    // `what` becomes part of a file name, so it must not contain a slash. The zips lie in `out`,
    // apart from the data folder the snapshots cover.
    const std::string path = out / (std::string("hostile-") + c.what + ".storystage");
    c.make(path, out / "good.storystage");
    const storyfiles::Report report = Import(dm, path, c.limits);
    engine::BackgroundWriter::Drain(5);
    EXPECT_EQ(report.refusal, c.refusal) << report.detail;
    EXPECT_FALSE(std::filesystem::exists(outside + "/evil.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/storystage-evil.txt"));
    const auto after = Snapshot(files());
    // `at` throws if a file has vanished, which also fails the test. New files pass here; for a
    // refused import the size comparison below rules them out.
    for (const auto& [file, bytes] : before) EXPECT_EQ(after.at(file), bytes) << file;
    if (c.refusal != Refusal::None) {
      EXPECT_FALSE(report.detail.empty());
      EXPECT_TRUE(report.items.empty());
      EXPECT_EQ(after.size(), before.size());
      EXPECT_EQ(dm.customCharacters.size(), characters);
      continue;
    }
    EXPECT_EQ(Count(report, Outcome::Added), c.added);
    EXPECT_EQ(Count(report, Outcome::Failed), c.failed);
    for (const storyfiles::Item& item : report.items) {
      if (item.outcome != Outcome::Failed) continue;
      EXPECT_NE(item.reason.find(c.reason), std::string::npos) << item.reason;
    }
    // `at` throws if the stranger did not come in. Left in place, it would already exist when the
    // next case imports the same guid, and would not count as added.
    dm.DeleteCharacter(*dm.customCharacters.at(stranger));  // the next case brings it again
  }
}

// A story is whole or not at all: one whose scene cannot be read does not come in, nor do
// its scenes; the characters it casts, documents of their own, do.
TEST_F(StoryFileTest, AStoryWithAnUnreadableSceneStaysOutWithItsScenes) {
  DataManager& dm = Create();
  MakeLibrary(dm);
  ASSERT_EQ(Export(dm, tale.get(), "tale.storystage").refusal, Refusal::None);
  // Wipe destroys the store, so `dm` must not be used from here on. The fixture's `tale` and `mia`
  // are still read below for their guids.
  DataManager& fresh = Wipe();

  // The same file with its second scene spoilt, checksums made to match.
  std::vector<RawEntry> entries;
  {
    int code = 0;
    zip_t* zip = zip_open((out / "tale.storystage").c_str(), ZIP_RDONLY, &code);
    ASSERT_TRUE(zip);
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
      zip_stat_t st;
      zip_stat_index(zip, zip_uint64_t(i), 0, &st);
      // WriteZip makes a new manifest from the entries it is given, with sizes and checksums of
      // the spoilt bytes; the old one would be a second entry of the same name.
      if (std::string(st.name) == storyfiles::MANIFEST_NAME) continue;
      std::string bytes(st.size, '\0');
      zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
      zip_fread(file, bytes.data(), bytes.size());
      zip_fclose(file);
      // An array where the reader wants an object: valid JSON, so the error comes from the
      // document's shape.
      if (std::string(st.name) == "myStories/scenes/" + tale->scenes[1].ToString() + ".scene") bytes = "{\"actorData\":[]}";
      // `st.name` belongs to the open archive; the entry copies it before zip_discard, which
      // closes the archive without writing.
      entries.push_back({st.name, bytes});
    }
    zip_discard(zip);
  }
  WriteZip(out / "spoilt.storystage", entries);

  const storyfiles::Report report = Import(fresh, out / "spoilt.storystage");
  ASSERT_EQ(report.refusal, Refusal::None) << report.detail;
  const storyfiles::Item* story = Find(report, DocumentKind::Story, "Tale");
  ASSERT_TRUE(story);
  EXPECT_EQ(story->outcome, Outcome::Failed);
  // The story's own document is readable, so it is found by name, and it carries the reader's
  // error about its scene.
  EXPECT_NE(story->reason.find("actorData should be an object"), std::string::npos) << story->reason;
  EXPECT_EQ(Find(report, DocumentKind::Character, "Mia")->outcome, Outcome::Added);
  engine::BackgroundWriter::Drain(5);
  EXPECT_EQ(files().CountFiles("myStories"), 0);
  // Zero covers the first scene too, which was readable but belongs to the story that stayed out.
  EXPECT_EQ(files().CountFiles("myStories/scenes"), 0);
  EXPECT_TRUE(fresh.customCharacters.count(mia->guid));
  EXPECT_TRUE(DataManager::storyTable.empty());
}
