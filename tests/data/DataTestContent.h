#pragma once
// Small built-in content for storage tests: a temporary resources root with a background list,
// built-in backgrounds, their tiles and frames, sounds, and built-in character templates.
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "support/TempFolder.h"

namespace testing_data {

inline std::vector<uint8_t> FrameBytes(engine::Color32 fill) {
  std::vector<uint8_t> bytes;
  for (int i = 0; i < data::FRAME_SIZE * data::FRAME_SIZE; ++i) bytes.insert(bytes.end(), {fill.r, fill.g, fill.b, fill.a});
  return bytes;
}

inline engine::TexturePtr Picture(engine::Color32 fill) { return engine::Texture::Create(13, 13, fill); }

inline data::PremadeCharacter Template(const std::string& name, const std::string& guid, engine::Color32 fill) {
  return {name, guid, Picture(fill), Picture(fill), Picture(fill), Picture(fill)};
}

struct BuiltinTile {
  data::Guid id = data::Guid::NewGuid();
  std::vector<std::string> frames;  // frame names
};

// Writes a built-in background "name" whose tiles have the given frame images, and returns it.
inline data::BackgroundData WriteBuiltinBackground(const TempFolder& res, const std::string& name,
                                                   const std::vector<std::vector<std::vector<uint8_t>>>& tiles,
                                                   engine::Color32 sky = {255, 255, 255, 255}) {
  data::BackgroundData bg;
  bg.guid = data::Guid::NewGuid();
  bg.name = name;
  bg.skyColor = sky;
  for (size_t t = 0; t < tiles.size(); ++t) {
    data::TileData tile;
    tile.guid = data::Guid::NewGuid();
    tile.name = "Tile";
    for (const auto& frame : tiles[t]) {
      std::string frameName = data::Guid::NewGuid().ToString();
      tile.frames.push_back(frameName);
      res.Write("myBackgrounds/tiles/images/" + frameName + ".bytes", frame);
    }
    res.Write("myBackgrounds/tiles/" + tile.guid.ToString() + ".json", data::FileFormat::Write(tile));
    bg.tileset.push_back(tile.guid);
    bg.drawnTiles[t] = tile.guid;  // tile t in cell (t, 0)
  }
  res.Write("myBackgrounds/" + name + ".json", data::FileFormat::Write(bg));
  return bg;
}

inline void WriteBackgroundList(const TempFolder& res, const std::vector<std::string>& names) {
  std::string list = "[";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) list += ',';
    list += data::FileFormat::Quote(names[i]);
  }
  res.Write("backgroundList.json", list + "]");
}

// A 16-bit mono PCM WAV of a few samples.
inline std::string TinyWav() {
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string samples(64, '\0');
  return "RIFF" + u32(36 + uint32_t(samples.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
         u32(44100) + u16(2) + u16(16) + "data" + u32(uint32_t(samples.size())) + samples;
}

}  // namespace testing_data

#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/Log.h"

namespace testing_data {

// Temporary storage with a built-in library of one background ("Park": a two-frame tile and a
// one-frame tile) and two built-in characters; the store is created on demand.
class StoreTest : public ::testing::Test {
 protected:
  static constexpr const char* HERO = "11111111-2222-4333-8444-555555555555";
  static constexpr const char* PAL = "99999999-8888-4777-8666-555555555555";

  void SetUp() override {
    data::DataManager::DestroyInstance();
    engine::App::SetActiveScreenGroup("MainMenu");
    park = WriteBuiltinBackground(storage.resources(), "Park",
                                  {{FrameBytes({0, 200, 0, 255}), FrameBytes({0, 100, 0, 255})}, {FrameBytes({90, 60, 30, 255})}},
                                  {100, 150, 255, 255});
    WriteBackgroundList(storage.resources(), {"Park"});
    storage.resources().Write("SFX/Pop.wav", TinyWav());
    storage.resources().Write("SFX/Boing.ogg.txt", "not a sound");  // not a clip
  }
  void TearDown() override { data::DataManager::DestroyInstance(); }

  data::DataManager& Create() {
    storage.ReindexResources();
    data::PremadeCharacter def = Template("Default", "", {50, 60, 70, 255});
    std::vector<data::PremadeCharacter> cast = {Template("Hero", HERO, {200, 10, 10, 255}),
                                                Template("Pal", PAL, {10, 10, 200, 255})};
    return *data::DataManager::Create(def, cast);
  }

  const TempFolder& files() const { return storage.data(); }

  TempStorage storage;
  data::BackgroundData park;
};

}  // namespace testing_data
