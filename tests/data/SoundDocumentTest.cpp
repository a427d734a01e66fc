// Recorded sounds as documents: a document and its WAV stored and loaded back as they were,
// hostile or broken files refused with a reason while the rest loads, and programs that name a
// recorded sound read and written back unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/DataTestContent.h"
#include "data/SoundFormat.h"
#include "engine/BackgroundWriter.h"

using namespace data;
using namespace testing_data;

namespace {

std::vector<int16_t> Tone(size_t n, double hz = 440, int rate = SOUND_RATE) {
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) out[i] = int16_t(std::lround(12000 * std::sin(2 * M_PI * hz * double(i) / rate)));
  return out;
}

std::string SoundPath(const Guid& id) { return "mySounds/" + id.ToString() + ".sound"; }
std::string WavPath(const Guid& id) { return "mySounds/" + id.ToString() + ".wav"; }

class SoundDocumentTest : public StoreTest {};

TEST_F(SoundDocumentTest, AKeptSoundIsStoredAsItsDocumentAndAWavAndComesBackAtTheNextStart) {
  DataManager& dm = Create();
  const std::vector<int16_t> tone = Tone(SOUND_RATE / 2);
  SoundPtr kept = dm.CreateSound(tone);
  ASSERT_TRUE(kept);
  SoundPtr second = dm.CreateSound(Tone(100, 880));
  ASSERT_TRUE(second);
  EXPECT_NE(kept->color, second->color);  // side by side they look different
  kept->name = "Dog barks";
  ASSERT_TRUE(dm.SaveSound(*kept));
  ASSERT_TRUE(engine::BackgroundWriter::Drain(5));
  const Guid id = kept->guid;

  EXPECT_EQ(files().Read(SoundPath(id)), FileFormat::Write(*kept));
  EXPECT_NE(files().Read(SoundPath(id)).find("\"sampleRate\":16000,\"length\":8000,"), std::string::npos);
  const std::string wav = files().Read(WavPath(id));
  EXPECT_EQ(wav.size(), 44 + tone.size() * 2);  // mono, 16-bit: 32 000 bytes a second

  // Made a moment apart (a page's clock may give both the same time).
  files().SetTime(SoundPath(id), 100);
  files().SetTime(SoundPath(second->guid), 200);
  DataManager::DestroyInstance();
  DataManager& again = Create();
  ASSERT_EQ(again.sortedSoundList, (std::vector<Guid>{id, second->guid}));  // oldest first
  SoundPtr back = again.GetSound(id);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "Dog barks");
  EXPECT_EQ(back->color, kept->color);
  EXPECT_EQ(back->sampleRate, SOUND_RATE);
  EXPECT_EQ(back->length, int(tone.size()));
  ASSERT_TRUE(again.GetSoundAudio(id));
  EXPECT_EQ(again.GetSoundAudio(id)->samples(), tone);
  EXPECT_TRUE(again.GetSoundAudio(id)->clip);
}

TEST_F(SoundDocumentTest, ASoundLongerThanTheCapIsCutAtItsEnd) {
  DataManager& dm = Create();
  SoundPtr s = dm.CreateSound(Tone(size_t(SOUND_RATE) * MAX_SOUND_SECONDS + 500));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->length, SOUND_RATE * MAX_SOUND_SECONDS);
  EXPECT_EQ(dm.GetSoundAudio(s->guid)->samples().size(), size_t(SOUND_RATE) * MAX_SOUND_SECONDS);
}

// Each broken pair of files is refused with a reason in the log; the good sound beside it loads.
TEST_F(SoundDocumentTest, BrokenOrHostileSoundFilesAreRefusedWithAReason) {
  const Guid id = Guid::Parse("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee").value();
  SoundData doc;
  doc.guid = id;
  doc.name = "Bad";
  doc.length = 4;
  const std::string good = FileFormat::Write(doc);
  const std::vector<int16_t> four = {1, -2, 3, -4};
  auto wav = [&](int rate, uint16_t channels, uint16_t bits) {
    std::vector<uint8_t> w = SoundFormat::WriteWav(four, rate);
    w[22] = uint8_t(channels);
    w[34] = uint8_t(bits);
    return std::string(w.begin(), w.end());
  };
  const std::string fine = wav(SOUND_RATE, 1, 16);
  auto replace = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  struct Case {
    const char* what;
    std::string document;
    std::optional<std::string> audio;  // none: no audio file
    const char* reason;
  };
  const Case cases[] = {
      {"not JSON", "{\"guid\":", fine, "Failed to read sound"},
      {"a rate too high", replace(good, "16000", "96000"), fine, "sampleRate is out of range"},
      {"a rate too low", replace(good, "16000", "100"), fine, "sampleRate is out of range"},
      {"longer than ten seconds", replace(good, "\"length\":4", "\"length\":160001"), fine, "longer than 10 seconds"},
      {"a colour channel too big", replace(good, "\"r\":240", "\"r\":999"), fine, "color.r is out of range"},
      {"another id than its file's", replace(good, "aaaaaaaa", "abababab"), fine, "its id is not its file's"},
      {"no audio file", good, std::nullopt, "no audio file"},
      {"audio that is no WAV", good, std::string("OggS and then some"), "not a WAV file"},
      {"stereo audio", good, wav(SOUND_RATE, 2, 16), "not mono"},
      {"8-bit audio", good, wav(SOUND_RATE, 1, 8), "not 16-bit"},
      {"audio at another rate", good, wav(22050, 1, 16), "sample rate 22050"},
      {"a chunk running past the end", good, fine.substr(0, fine.size() - 2), "runs past the end"},
      {"audio longer than ten seconds", good,
       [] {
         std::vector<uint8_t> w = SoundFormat::WriteWav(std::vector<int16_t>(size_t(SOUND_RATE) * 10 + 1), SOUND_RATE);
         return std::string(w.begin(), w.end());
       }(),
       "more than 160000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(files() / "mySounds");
    files().Write(SoundPath(id), c.document);
    if (c.audio) files().Write(WavPath(id), *c.audio);
    engine::LogCapture log;
    DataManager& dm = Create();
    EXPECT_EQ(dm.GetSound(id), nullptr);
    EXPECT_TRUE(dm.sortedSoundList.empty());
    EXPECT_TRUE(log.ContainsSubstring(c.reason));
    DataManager::DestroyInstance();
  }

  // The same pair made whole loads.
  std::filesystem::remove_all(files() / "mySounds");
  files().Write(SoundPath(id), good);
  files().Write(WavPath(id), fine);
  DataManager& dm = Create();
  ASSERT_TRUE(dm.GetSoundAudio(id));
  EXPECT_EQ(dm.GetSoundAudio(id)->samples(), four);
}

TEST_F(SoundDocumentTest, AudioWhoseDocumentWasNeverStoredGoesAtStartUp) {
  const Guid id = Guid::NewGuid();
  std::vector<uint8_t> w = SoundFormat::WriteWav({1, 2, 3}, SOUND_RATE);
  files().Write(WavPath(id), std::string(w.begin(), w.end()));
  files().Write("mySounds/notes.wav", std::string(w.begin(), w.end()));  // not a sound's: not ours to remove
  Create();
  EXPECT_FALSE(files().Exists(WavPath(id)));
  EXPECT_TRUE(files().Exists("mySounds/notes.wav"));
}

// A scene whose programs name recorded sounds, in the stored form: read and written back byte
// for byte, by this build and by one that knows no recorded sounds (which sees a sound block
// whose "Text" is "None" and an extra argument it keeps). Old programs read the same way.
TEST_F(SoundDocumentTest, ProgramsNamingRecordedSoundsAreReadAndWrittenBackUnchanged) {
  const std::string actor = "\"11111111-2222-4333-8444-555555555555\":{\"startX\":1,\"startY\":2,\"commands\":[";
  const std::string start =
      "{\"id\":\"00000000-0000-4000-8000-000000000001\",\"parent\":\"00000000-0000-0000-0000-000000000000\","
      "\"children\":[],\"function\":1,\"intArgs\":{},\"stringArgs\":{}}";
  auto soundBlock = [](const std::string& n, const std::string& args) {
    return ",{\"id\":\"00000000-0000-4000-8000-00000000000" + n +
           "\",\"parent\":\"00000000-0000-0000-0000-000000000000\",\"children\":[],\"function\":5,\"intArgs\":{},"
           "\"stringArgs\":{" + args + "}}";
  };
  const std::string tail = "],\"inScene\":true}},\"guid\":\"22222222-2222-4222-8222-222222222222\",\"name\":\"S\"}";
  const std::string head = "{\"background\":\"00000000-0000-0000-0000-000000000000\",\"actorData\":{";
  const struct {
    const char* what;
    std::string text;
  } scenes[] = {
      {"a recorded sound", head + actor + start +
                               soundBlock("2", "\"Text\":\"None\",\"Recording\":\"aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee\"") + tail},
      {"a recorded sound no longer there and a built-in one",
       head + actor + start + soundBlock("2", "\"Text\":\"None\",\"Recording\":\"12345678-bbbb-4ccc-8ddd-eeeeeeeeeeee\"") +
           soundBlock("3", "\"Text\":\"Pop\"") + tail},
      {"an old program", head + actor + start + soundBlock("2", "\"Text\":\"Pop\"") + tail},
  };
  for (const auto& s : scenes) {
    SCOPED_TRACE(s.what);
    std::string error;
    ScenePtr scene = FileFormat::ReadScene(s.text, &error);
    ASSERT_TRUE(scene) << error;
    EXPECT_EQ(FileFormat::Write(*scene), s.text);
  }
}

// What a sound block plays: its recording while the library holds it, else its built-in sound.
TEST_F(SoundDocumentTest, ASoundBlockPlaysItsRecordingOrItsBuiltInSound) {
  DataManager& dm = Create();
  SoundPtr mine = dm.CreateSound(Tone(50));
  ASSERT_TRUE(mine);
  auto block = [](const std::string& text, std::optional<std::string> recording) {
    CommandData c;
    c.function = CommandFunction::PlaySound;
    c.InitArguments();
    c.stringArgs.Set("Text", text);
    if (recording) c.stringArgs.Set(RECORDING_ARG, *recording);
    return c;
  };
  EXPECT_EQ(dm.ClipOf(block("None", mine->guid.ToString())), dm.GetSoundAudio(mine->guid)->clip);
  EXPECT_EQ(dm.ClipOf(block("Pop", std::nullopt)), dm.GetAudioClip("Pop"));
  EXPECT_EQ(dm.ClipOf(block("Pop", Guid::NewGuid().ToString())), dm.GetAudioClip("Pop"));
  EXPECT_EQ(dm.ClipOf(block("None", "not an id")), nullptr);
}

}  // namespace

namespace {

// Delete, the trash and copies, as for characters: a sound a story plays stays; one deleted
// goes into the trash with its audio and comes back whole; a copy has its own files.
TEST_F(SoundDocumentTest, ASoundGoesIntoTheTrashWithItsAudioUnlessAStoryPlaysIt) {
  DataManager& dm = Create();
  SoundPtr used = dm.CreateSound(Tone(300));
  SoundPtr free = dm.CreateSound(Tone(200, 660));
  ASSERT_TRUE(used && free);
  free->name = "Free";
  dm.SaveSound(*free);
  ScenePtr scene = dm.CreateNewScene();
  CommandData block;
  block.function = CommandFunction::PlaySound;
  block.InitArguments();
  block.stringArgs.Set(RECORDING_ARG, used->guid.ToString());
  scene->actorData.Set(Guid::NewGuid(), ActorData{0, 0, std::vector<CommandData>{block}, true});

  EXPECT_TRUE(dm.SoundExistsInStory(*used));
  EXPECT_FALSE(dm.TryDeleteSound(*used));
  EXPECT_TRUE(dm.GetSound(used->guid));
  EXPECT_TRUE(files().Exists(WavPath(used->guid)));

  const Guid id = free->guid;
  ASSERT_TRUE(dm.TryDeleteSound(*free));
  EXPECT_FALSE(dm.GetSound(id));
  EXPECT_EQ(dm.sortedSoundList, (std::vector<Guid>{used->guid}));
  EXPECT_FALSE(files().Exists(SoundPath(id)));
  EXPECT_FALSE(files().Exists(WavPath(id)));
  EXPECT_TRUE(files().Exists("trash/" + id.ToString() + "/" + WavPath(id)));
  std::vector<Trash::Entry> trash = dm.GetTrash(TrashKind::Sound);
  ASSERT_EQ(trash.size(), 1u);
  EXPECT_EQ(trash[0].name, "Free");
  EXPECT_TRUE(dm.CreateTrashPicture(trash[0]));

  ASSERT_TRUE(dm.RestoreFromTrash(id));
  EXPECT_EQ(dm.sortedSoundList, (std::vector<Guid>{used->guid, id}));  // back in its place
  ASSERT_TRUE(dm.GetSoundAudio(id));
  EXPECT_EQ(dm.GetSoundAudio(id)->samples(), Tone(200, 660));
  EXPECT_FALSE(files().Exists("trash/" + id.ToString()));

  SoundPtr copy = dm.DuplicateSound(*dm.GetSound(id));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->guid, id);
  EXPECT_EQ(copy->name, "Copy of Free");
  EXPECT_EQ(copy->color, free->color);
  EXPECT_EQ(dm.GetSoundAudio(copy->guid)->samples(), Tone(200, 660));
  ASSERT_TRUE(engine::BackgroundWriter::Drain(5));
  DataManager::DestroyInstance();
  DataManager& again = Create();
  EXPECT_EQ(again.sortedSoundList.size(), 3u);
  EXPECT_EQ(again.GetSound(copy->guid)->name, "Copy of Free");
}

}  // namespace
