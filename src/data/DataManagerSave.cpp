// Creating, duplicating and saving documents.
#include <algorithm>
#include <stdexcept>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Log::Error;
using engine::Log::Warning;

namespace {

void CopyPixels(const engine::TexturePtr& from, const engine::TexturePtr& to) {
  if (!from || !to || from->width() != to->width() || from->height() != to->height()) return;
  to->CopyFrom(*from);
  to->Apply();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creating and duplicating

CharacterPtr DataManager::NewCharacter() {
  auto c = std::make_shared<CharacterData>();
  c->guid = Guid::NewGuid();
  c->name = "New Character";
  const engine::TexturePtr pictures[4] = {m_defaultChar.texStand1, m_defaultChar.texStand2, m_defaultChar.texWalk1,
                                          m_defaultChar.texWalk2};
  for (int i = 0; i < 4; ++i) {
    c->frames[size_t(i)] = CharacterFrameName(c->guid, i);
    auto image = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
    CopyPixels(pictures[i], image);
    image->Apply();
    textureTable[c->frames[size_t(i)]] = image;
  }
  return c;
}

CharacterPtr DataManager::CreateNewCustomCharacter() {
  CharacterPtr c = NewCharacter();
  customCharacters[c->guid] = c;
  sortedCharacterList.push_back(c->guid);
  return c;
}

BackgroundPtr DataManager::CreateNewCustomBackground() {
  auto bg = std::make_shared<BackgroundData>();
  bg->guid = Guid::NewGuid();
  bg->name = "New Background";
  backgroundTable[bg->guid] = bg;
  sortedBGList.push_back(bg->guid);
  return bg;
}

TilePtr DataManager::CreateNewTile() {
  auto tile = std::make_shared<TileData>();
  tile->guid = Guid::NewGuid();
  tile->name = "Tile";
  tileTable[tile->guid] = tile;
  CreateNewTileFrame(*tile, nullptr);
  return tile;
}

engine::TexturePtr DataManager::CreateNewTileFrame(TileData& tile, const engine::Texture* image) {
  const std::string frame = Guid::NewGuid().ToString();
  tile.frames.push_back(frame);
  auto texture = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
  if (image && image->width() == FRAME_SIZE && image->height() == FRAME_SIZE) texture->CopyFrom(*image);
  texture->Apply();
  textureTable[frame] = texture;
  SaveTile(&tile);
  return texture;
}

ScenePtr DataManager::CreateNewScene() {
  auto scene = std::make_shared<SceneData>();
  scene->guid = Guid::NewGuid();
  scene->name = "New Scene";
  sceneTable[scene->guid] = scene;
  return scene;
}

StoryPtr DataManager::NewStory() {
  auto story = std::make_shared<StoryData>();
  story->guid = Guid::NewGuid();
  story->name = "New Story";
  return story;
}

CharacterPtr DataManager::DuplicateCharacter(const CharacterData& source) {
  const std::string name = source.name;
  const std::array<std::string, 4> frames = source.frames;
  CharacterPtr copy = CreateNewCustomCharacter();
  copy->name = "Copy of " + name;
  for (size_t i = 0; i < frames.size(); ++i) {
    engine::TexturePtr target = GetTexture(copy->frames[i]);
    engine::TexturePtr from = GetTexture(frames[i]);
    if (from) {
      CopyPixels(from, target);
    } else if (target) {  // the source frame has no image
      target->Fill(Color32::Clear());
      target->Apply();
    }
  }
  SaveCharacter(*copy);
  return copy;
}

BackgroundPtr DataManager::DuplicateBackground(const BackgroundData& source) {
  const std::string name = source.name;
  const Color32 sky = source.skyColor;
  const std::vector<Guid> tileset = source.tileset;
  const std::vector<Guid> cells = source.drawnTiles;

  BackgroundPtr copy = CreateNewCustomBackground();
  copy->name = "Copy of " + name;
  copy->skyColor = sky;

  std::unordered_map<Guid, Guid, GuidHash> newIds;
  for (const Guid& sourceId : tileset) {
    auto it = tileTable.find(sourceId);
    if (it == tileTable.end()) {
      Error("Failed to find tile " + sourceId.ToString() + " of background " + source.guid.ToString());
      continue;
    }
    const TilePtr sourceTile = it->second;
    TilePtr tile = CreateNewTile();
    copy->tileset.push_back(tile->guid);
    for (size_t k = 0; k < sourceTile->frames.size(); ++k) {
      engine::TexturePtr target = k == 0 ? GetTexture(tile->frames[0]) : CreateNewTileFrame(*tile, nullptr);
      CopyPixels(GetTexture(sourceTile->frames[k]), target);
    }
    SaveTile(tile.get());
    newIds[sourceId] = tile->guid;
  }
  for (size_t i = 0; i < cells.size() && i < copy->drawnTiles.size(); ++i) {
    if (cells[i].IsEmpty()) continue;
    auto it = newIds.find(cells[i]);
    if (it != newIds.end()) copy->drawnTiles[i] = it->second;  // a cell outside the tileset stays empty
  }
  SaveBackground(*copy);
  return copy;
}

// ---------------------------------------------------------------------------------------------
// Saving

// Writes the pictures of the frames that have one, their folder made first; false when one
// could not be written.
bool DataManager::WritePictures(DocumentKind kind, std::span<const std::string> frames) {
  engine::Files::CreateDirectory(m_files.PictureFolder(kind));
  bool ok = true;
  for (const std::string& frame : frames) {
    if (!engine::Files::IsPlainFileName(frame)) {
      Warning("Not writing frame image " + frame + ": not a plain file name");
      continue;
    }
    engine::TexturePtr texture = GetTexture(frame);
    if (!texture) continue;  // no image, nothing to store
    texture->Apply();
    ok = engine::Files::WriteBytes(m_files.PicturePath(kind, frame), texture->GetRawData()) && ok;
  }
  return ok;
}

bool DataManager::WriteDocument(DocumentKind kind, const Guid& id, const std::string& text) {
  engine::Files::CreateDirectory(m_files.Folder(kind));
  return engine::Files::WriteText(m_files.DocumentPath(kind, id), text);
}

bool DataManager::SaveCharacter(const CharacterData& c) {
  return WritePictures(DocumentKind::Character, c.frames) &&
         WriteDocument(DocumentKind::Character, c.guid, FileFormat::Write(c));
}

bool DataManager::SaveBackground(const BackgroundData& bg) {
  // Its tiles are saved on their own; the folder they go in is made with the background's.
  engine::Files::CreateDirectory(m_files.Folder(DocumentKind::Tile));
  return WriteDocument(DocumentKind::Background, bg.guid, FileFormat::Write(bg));
}

bool DataManager::SaveTile(const TileData* tile) {
  if (!tile) throw std::invalid_argument("tile");
  return WritePictures(DocumentKind::Tile, tile->frames) &&
         WriteDocument(DocumentKind::Tile, tile->guid, FileFormat::Write(*tile));
}

bool DataManager::SaveStory(const StoryPtr& story) {
  if (!story) {
    Error("Story cannot be null");
    return false;
  }
  if (std::find(sortedStoryList.begin(), sortedStoryList.end(), story) == sortedStoryList.end())
    sortedStoryList.push_back(story);
  if (!storyTable.count(story->guid)) storyTable[story->guid] = story;
  return WriteDocument(DocumentKind::Story, story->guid, FileFormat::Write(*story));
}

bool DataManager::SaveScene(const SceneData& scene) {
  return WriteDocument(DocumentKind::Scene, scene.guid, FileFormat::Write(scene));
}

}  // namespace data
