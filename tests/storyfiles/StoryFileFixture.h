#pragma once
// A small library to export and import: a character with its own pictures, a background with
// two tiles of its own, two stories (the first casts the character and a built-in one, with a
// signal between them, on the user background and the built-in park, its first scene playing a
// recorded sound; the second casts only the built-in one), a character and a recorded sound in
// no story. Snapshots of the data folder compare the bytes.
#include <gtest/gtest.h>

#include <zip.h>
#include <zlib.h>

#include <filesystem>
#include <map>

#include "data/DataTestContent.h"
#include "engine/BackgroundWriter.h"
#include "storyfiles/Manifest.h"
#include "storyfiles/StoryFile.h"

namespace testing_storyfiles {

using namespace data;
using namespace testing_data;

// Every file of the library part of a data folder (the trash left out), by relative path.
inline std::map<std::string, std::string> Snapshot(const TempFolder& folder) {
  std::map<std::string, std::string> files;
  for (const char* top : {"myCharacters", "myBackgrounds", "myStories", "mySounds"}) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder / top, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      const std::string relative = std::filesystem::relative(it->path(), folder.path()).string();
      files[relative] = folder.Read(relative);
    }
  }
  return files;
}

class StoryFileTest : public StoreTest {
 protected:
  void TearDown() override {
    engine::BackgroundWriter::SetThreaded(false);
    StoreTest::TearDown();
  }

  // The library described above, saved.
  void MakeLibrary(DataManager& dm) {
    mia = dm.CreateNewCustomCharacter();
    mia->name = "Mia";
    for (size_t i = 0; i < mia->frames.size(); ++i) {
      engine::TexturePtr picture = dm.GetTexture(mia->frames[i]);
      picture->Fill({uint8_t(40 * i), 90, 200, 255});
      picture->Apply();
    }
    dm.SaveCharacter(*mia);
    loner = dm.CreateNewCustomCharacter();
    loner->name = "Loner";
    dm.SaveCharacter(*loner);

    garden = dm.CreateNewCustomBackground();
    garden->name = "Garden";
    grass = dm.CreateNewTile();
    dm.CreateNewTileFrame(*grass);
    dm.GetTexture(grass->frames[1])->Fill({0, 180, 0, 255});
    dm.GetTexture(grass->frames[1])->Apply();
    dm.SaveTile(grass);
    TilePtr stone = dm.CreateNewTile();
    garden->tileset = {grass->guid, stone->guid};
    garden->drawnTiles[0] = grass->guid;
    garden->drawnTiles[5] = stone->guid;
    garden->skyColor = {10, 20, 30, 255};
    dm.SaveBackground(*garden);

    roar = dm.CreateSound(Wave(1600, 300));
    roar->name = "Roar";
    dm.SaveSound(*roar);
    hum = dm.CreateSound(Wave(900, 40));
    hum->name = "Hum";
    dm.SaveSound(*hum);

    const Guid hero = *Guid::Parse(HERO);
    tale = DataManager::NewStory();
    tale->name = "Tale";
    tale->characters = {mia->guid, hero};
    for (int n = 0; n < 2; ++n) {
      ScenePtr scene = dm.CreateNewScene();
      scene->name = "Scene " + std::to_string(n);
      scene->background = n == 0 ? garden->guid : park.guid;
      CommandData signal;
      signal.id = Guid::NewGuid();
      signal.function = CommandFunction::Broadcast;
      signal.InitArguments();
      signal.stringArgs.Set("From", mia->guid.ToString());
      signal.stringArgs.Set("To", hero.ToString());
      std::vector<CommandData> program = {signal};
      if (n == 0) program.push_back(PlayRoar());
      scene->actorData.Set(mia->guid, ActorData{2, 3, std::move(program), true});
      scene->actorData.Set(hero, ActorData{5, 6, std::nullopt, true});
      dm.SaveScene(*scene);
      tale->scenes.push_back(scene->guid);
    }
    dm.SaveStory(tale);

    plain = DataManager::NewStory();
    plain->name = "Plain";
    plain->characters = {hero};
    ScenePtr scene = dm.CreateNewScene();
    scene->background = park.guid;
    dm.SaveScene(*scene);
    plain->scenes = {scene->guid};
    dm.SaveStory(plain);
  }

  // A sound block playing the recorded roar.
  CommandData PlayRoar() const {
    CommandData play;
    play.id = Guid::NewGuid();
    play.function = CommandFunction::PlaySound;
    play.InitArguments();
    play.stringArgs.Set(RECORDING_ARG, roar->guid.ToString());
    return play;
  }
  static std::vector<int16_t> Wave(size_t samples, int step) {
    std::vector<int16_t> wave(samples);
    for (size_t i = 0; i < samples; ++i) wave[i] = int16_t(int(i % 64) * step - 32 * step);
    return wave;
  }

  // Empties the data folder, as on a new device, and starts the store on it.
  DataManager& Wipe() {
    DataManager::DestroyInstance();
    for (const char* top : {"myCharacters", "myBackgrounds", "myStories", "mySounds", "trash"})
      std::filesystem::remove_all(files() / top);
    return Create();
  }

  // Starts the store again on what is on the disk.
  DataManager& Restart() {
    DataManager::DestroyInstance();
    return Create();
  }

  storyfiles::Report Export(const DataManager& dm, const StoryData* story, const std::string& name) {
    auto task = story ? storyfiles::ExportStory(dm, *story, out / name) : storyfiles::ExportLibrary(dm, out / name);
    return storyfiles::RunToEnd(*task);
  }
  storyfiles::Report Import(DataManager& dm, const std::string& path, storyfiles::Limits limits = {}) {
    auto task = storyfiles::Import(dm, path, limits);
    return storyfiles::RunToEnd(*task);
  }

  TempFolder out{"storystage-out"};
  CharacterPtr mia, loner;
  BackgroundPtr garden;
  TilePtr grass;
  StoryPtr tale, plain;
  SoundPtr roar, hum;
};

// The recorded sound the first block of `scene` naming one plays, as the stage asks for it.
inline engine::AudioClipPtr RecordingPlayed(const DataManager& dm, const SceneData& scene) {
  for (const auto& [actor, a] : scene.actorData)
    if (a.commands)
      for (const CommandData& c : *a.commands)
        if (c.stringArgs.Find(std::string_view(RECORDING_ARG))) return dm.ClipOf(c);
  return nullptr;
}

inline size_t Count(const storyfiles::Report& report, storyfiles::Item::Outcome outcome) {
  size_t n = 0;
  for (const storyfiles::Item& item : report.items) n += item.outcome == outcome;
  return n;
}

inline const storyfiles::Item* Find(const storyfiles::Report& report, DocumentKind kind, const std::string& name) {
  for (const storyfiles::Item& item : report.items)
    if (item.kind == kind && item.name == name) return &item;
  return nullptr;
}

// A zip made by hand: entries with their bytes, a Unix file mode where asked, and a manifest
// (first) that lists the entries marked `listed`, which `edit` may spoil.
struct RawEntry {
  std::string name;
  std::string bytes;
  bool listed = true;
  uint32_t unixMode = 0;
};

inline uint32_t Crc(const std::string& bytes) {
  return uint32_t(crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

inline void WriteZip(const std::string& path, const std::vector<RawEntry>& entries,
                     const std::function<void(storyfiles::Manifest&)>& edit = {}) {
  storyfiles::Manifest manifest;
  manifest.app = "test";
  manifest.kind = storyfiles::FileKind::Library;
  manifest.created = "2027-01-01T00:00:00Z";
  for (const RawEntry& e : entries)
    if (e.listed) manifest.entries.push_back({e.name, e.bytes.size(), Crc(e.bytes)});
  if (edit) edit(manifest);
  const std::string text = storyfiles::WriteManifest(manifest);
  int code = 0;
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_TRUE(zip);
  auto add = [&](const std::string& name, const std::string& bytes, uint32_t mode) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << name << ": " << zip_strerror(zip);
    if (mode) zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16);
  };
  add(storyfiles::MANIFEST_NAME, text, 0);
  for (const RawEntry& e : entries) add(e.name, e.bytes, e.unixMode);
  ASSERT_EQ(zip_close(zip), 0) << zip_strerror(zip);
}

}  // namespace testing_storyfiles
