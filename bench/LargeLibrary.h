/*
 * Writes a whole user library to disk in dependency order: characters, then backgrounds, then
 * stories, each stage keeping the ids that a later one refers to. Records go through FileFormat,
 * while pictures are filled from a cheap byte pattern. Within a stage the parts are written before
 * the record that lists them, since their ids are collected on the way. The actors' programs draw
 * on the engine's shared random generator, so Generate seeds it before anything else.
 */
#pragma once
// The large user library the start-up and story-file benchmarks run on, written straight to a
// data folder: 1,000 characters; 300 backgrounds of 20 tiles with 1-3 frames each; 500 stories
// of 8 scenes, each scene with 4 actors of 30 commands.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/Random.h"

namespace bench_library {

using namespace data;
namespace fs = std::filesystem;

// Multiplied out: 4,000 character pictures, 6,000 tiles with 12,000 pictures, 4,000 scenes and
// 480,000 commands.
constexpr int kCharacters = 1000;
constexpr int kBackgrounds = 300;
constexpr int kTilesPerBackground = 20;
constexpr int kStories = 500;
constexpr int kScenesPerStory = 8;
// Also the size of a story's cast; Program reads the first two members, so it must stay at least
// 2.
constexpr int kActorsPerScene = 4;
constexpr int kCommandsPerActor = 30;

// The parent folder must exist already, because opening an ofstream creates none.
inline void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), std::streamsize(text.size()));
}

inline std::string FrameBytes(int seed) {
  std::string bytes(size_t(FRAME_BYTES), '\0');
  // Wraps at 256: with seed 0, byte 36 is 252 and byte 37 is 3. Seeds 256 apart give the same
  // picture.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7 + size_t(seed)) & 0xFF);
  return bytes;
}

// A program as the code editor writes it: pre-order, nesting by parent.
inline std::vector<CommandData> Program(const std::vector<Guid>& cast) {
  std::vector<CommandData> list;
  Guid repeat;
  for (int i = 0; i < kCommandsPerActor; ++i) {
    CommandData c;
    c.id = Guid::NewGuid();
    c.function = i == 0 ? CommandFunction::StartOnPlay : CommandFunction(2 + engine::Random::Range(0, 9));
    c.InitArguments();
    if (c.function == CommandFunction::Say) c.stringArgs.Set("Text", "Hello there, friend number " + std::to_string(i));
    if (c.function == CommandFunction::Broadcast || c.function == CommandFunction::WaitForBroadcast) {
      c.stringArgs.Set("From", cast[0].ToString());
      c.stringArgs.Set("To", cast[1].ToString());
    }
    // With a top-level Repeat at index 3, blocks 4 and 5 go inside it and 6 stays at the top
    // level. This must run before the next line, or a Repeat would become its own parent.
    if (i > 0 && !repeat.IsEmpty() && i % 3 != 0) c.parent = repeat;
    // A nested Repeat is not remembered, so nesting stays one level deep.
    if (c.function == CommandFunction::Repeat && c.parent.IsEmpty()) repeat = c.id;
    list.push_back(std::move(c));
  }
  return list;
}

inline void Generate(const fs::path& root) {
  engine::Random::Seed(12345);
  const fs::path chars = root / "myCharacters", charImages = chars / "images";
  const fs::path bgs = root / "myBackgrounds", tiles = bgs / "tiles", tileImages = tiles / "images";
  const fs::path stories = root / "myStories", scenes = stories / "scenes";
  // Naming the deepest folders is enough: their parents are created too.
  for (const auto& p : {charImages, tileImages, scenes}) fs::create_directories(p);

  std::vector<Guid> characterIds;
  for (int i = 0; i < kCharacters; ++i) {
    CharacterData c;
    c.guid = Guid::NewGuid();
    c.name = "Character " + std::to_string(i);
    for (int f = 0; f < 4; ++f) {
      c.frames[size_t(f)] = DataManager::CharacterFrameName(c.guid, f);
      WriteFile(charImages / c.frames[size_t(f)], FrameBytes(i + f));
    }
    WriteFile(chars / (c.guid.ToString() + ".character"), FileFormat::Write(c));
    characterIds.push_back(c.guid);
  }

  std::vector<Guid> backgroundIds;
  for (int b = 0; b < kBackgrounds; ++b) {
    BackgroundData bg;
    bg.guid = Guid::NewGuid();
    bg.name = "Background " + std::to_string(b);
    for (int t = 0; t < kTilesPerBackground; ++t) {
      TileData tile;
      tile.guid = Guid::NewGuid();
      tile.name = "Tile";
      for (int f = 0; f < 1 + (b + t) % 3; ++f) {
        // Stored without the extension, unlike a character's frame name, which is the complete
        // file name.
        tile.frames.push_back(Guid::NewGuid().ToString());
        WriteFile(tileImages / (tile.frames.back() + ".txt"), FrameBytes(b * 31 + t + f));
      }
      WriteFile(tiles / (tile.guid.ToString() + ".json"), FileFormat::Write(tile));
      bg.tileset.push_back(tile.guid);
    }
    // Cells 3, 7, 11 and so on stay empty. As 20 is a multiple of 4, tiles 3, 7, 11, 15 and 19 are
    // in the tileset but never drawn.
    for (int cell = 0; cell < GRID_CELLS; ++cell)
      if (cell % 4 != 3) bg.drawnTiles[size_t(cell)] = bg.tileset[size_t(cell) % bg.tileset.size()];
    WriteFile(bgs / (bg.guid.ToString() + ".json"), FileFormat::Write(bg));
    backgroundIds.push_back(bg.guid);
  }

  for (int s = 0; s < kStories; ++s) {
    StoryData story;
    story.guid = Guid::NewGuid();
    story.name = "Story " + std::to_string(s);
    story.starred = s % 5 == 0;
    // Story 0 takes characters 0-3, story 1 takes 4-7, and story 250 wraps round to 0-3. A cast
    // has no duplicates, which matters because actorData is keyed by character.
    for (int a = 0; a < kActorsPerScene; ++a) story.characters.push_back(characterIds[size_t(s * 4 + a) % characterIds.size()]);
    for (int n = 0; n < kScenesPerStory; ++n) {
      SceneData scene;
      scene.guid = Guid::NewGuid();
      scene.name = "Scene " + std::to_string(n);
      // Neighbouring stories share backgrounds: story 299 uses 299, then 0 to 6.
      scene.background = backgroundIds[size_t(s + n) % backgroundIds.size()];
      for (const Guid& c : story.characters) {
        ActorData actor;
        actor.startX = engine::Random::Range(0, 13);
        actor.startY = engine::Random::Range(0, 13);
        actor.inScene = true;
        actor.commands = Program(story.characters);
        scene.actorData.Set(c, std::move(actor));
      }
      WriteFile(scenes / (scene.guid.ToString() + ".scene"), FileFormat::Write(scene));
      story.scenes.push_back(scene.guid);
    }
    WriteFile(stories / (story.guid.ToString() + ".story"), FileFormat::Write(story));
  }
}

}  // namespace bench_library
