// Deleting documents, what the trash keeps of them, and the reference checks that refuse a
// deletion.
#include <algorithm>
#include <stdexcept>

#include "data/DataManager.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Log::Error;
using engine::Log::Warning;

// ---------------------------------------------------------------------------------------------
// Deleting. Each copies what it needs first: the record may be owned by the table it leaves.
// Stored references are not trusted: a hand-edited file may name another document's frames,
// tiles or scenes, which stay.

bool DataManager::IsFrameNamed(const std::string& frame) const {
  // Built-in characters count too, and tileTable holds both user and built-in tiles. A document
  // being deleted has to leave its table before this is asked about its frames, or it would count
  // as their user and keep them.
  for (const Table<CharacterData>* table : {&customCharacters, &premadeCharacterTable})
    for (const auto& [id, c] : *table)
      if (std::find(c->frames.begin(), c->frames.end(), frame) != c->frames.end()) return true;
  for (const auto& [id, tile] : tileTable)
    if (std::find(tile->frames.begin(), tile->frames.end(), frame) != tile->frames.end()) return true;
  return false;
}

// While one user document's deletion runs, its files (and those of its tiles or scenes) go to
// its trash folder; the outermost deletion keeps only the newest deletions when it is done.
class DataManager::TrashScope {
 public:
  // Only a scope that finds no deletion running sets the id. One opened inside another leaves it,
  // so its files land in the outer document's trash folder.
  TrashScope(DataManager& dm, const Guid& document) : m_dm(dm), m_outer(dm.m_trashing.IsEmpty()) {
    if (m_outer) m_dm.m_trashing = document;
  }
  // Runs on early returns as well, so a refused deletion does not leave m_trashing set for the
  // files of a later one.
  ~TrashScope() {
    if (!m_outer) return;
    m_dm.m_trashing = Guid::Empty();
    m_dm.m_trash.Purge(m_dm.Live());
  }
  TrashScope(const TrashScope&) = delete;
  TrashScope& operator=(const TrashScope&) = delete;

 private:
  DataManager& m_dm;
  bool m_outer;
};

// Waiting comes first because a write still on its way could put the file back after it went.
// Forget makes the next save write the file even when its text has not changed. With m_trashing
// empty the file is removed for good; otherwise it moves to that deletion's folder.
bool DataManager::Discard(const std::string& path) {
  if (!EarlierSavesWritten()) return false;
  Forget(path);
  if (m_trashing.IsEmpty()) return engine::Files::Delete(path);
  if (!engine::Files::Exists(path)) return true;
  return m_trash.Discard(m_trashing, path);
}

// Deletes the frame's file and image unless a loaded document still names the frame.
void DataManager::DeleteFrame(DocumentKind kind, const std::string& frame) {
  if (IsFrameNamed(frame)) {
    Warning("Keeping frame " + frame + ": another document names it");
    return;
  }
  // Frame names come from document files and may hold a path. Only a plain file name is joined to
  // the picture folder; for other names just the image and its version are dropped.
  if (engine::Files::IsPlainFileName(frame)) Discard(m_files.PicturePath(kind, frame));
  textureTable.erase(frame);
  // A save skips pictures whose version is already stored, so dropping it lets a later save, such
  // as RestoreTile's, write the picture file again.
  m_stored->versions.erase(frame);
}

bool DataManager::DeleteCharacter(const CharacterData& c) {
  const Guid id = c.guid;
  const std::array<std::string, 4> frames = c.frames;
  // A user character may share an id with a built-in one. It can be deleted, and GetCharacter then
  // finds the built-in one again.
  if (IsCharacterPremade(id) && !customCharacters.count(id)) {
    Error("Built-in character " + id.ToString() + " cannot be deleted");
    return false;
  }
  TrashScope trash(*this, id);
  if (!Discard(m_files.DocumentPath(DocumentKind::Character, id))) return false;
  // From here c may refer to a freed record, so only the copies are used. The record also has to
  // go before the frames, since IsFrameNamed would otherwise find them in it.
  customCharacters.erase(id);
  sortedCharacterList.erase(std::remove(sortedCharacterList.begin(), sortedCharacterList.end(), id),
                            sortedCharacterList.end());
  for (const std::string& frame : frames) DeleteFrame(DocumentKind::Character, frame);
  return true;
}

bool DataManager::DeleteSound(const SoundData& sound) {
  const Guid id = sound.guid;
  if (!soundTable.count(id)) {
    Error("No sound " + id.ToString() + " to delete");
    return false;
  }
  TrashScope trash(*this, id);
  const std::string path = m_files.DocumentPath(DocumentKind::Sound, id);
  if (!Discard(path)) return false;
  Discard(m_files.CompanionPath(DocumentKind::Sound, id));  // left behind, it goes at the next start
  soundTable.erase(id);
  soundAudio.erase(id);
  sortedSoundList.erase(std::remove(sortedSoundList.begin(), sortedSoundList.end(), id), sortedSoundList.end());
  return true;
}

bool DataManager::DeleteBackground(const BackgroundData& bg) {
  const Guid id = bg.guid;
  const std::vector<Guid> tileset = bg.tileset;
  if (!backgroundTable.count(id) && IsBackgroundPremade(id)) {
    Error("Built-in background " + id.ToString() + " cannot be deleted");
    return false;
  }
  TrashScope trash(*this, id);
  if (!Discard(m_files.DocumentPath(DocumentKind::Background, id))) return false;
  // The background leaves the table before its tiles are tried, because DeleteTile refuses a tile
  // that a background in the table still lists.
  backgroundTable.erase(id);
  sortedBGList.erase(std::remove(sortedBGList.begin(), sortedBGList.end(), id), sortedBGList.end());
  for (const Guid& tileId : tileset) {
    auto it = tileTable.find(tileId);
    if (it == tileTable.end()) {
      Error("Failed to find tile " + tileId.ToString() + " of background " + id.ToString());
      continue;
    }
    const TilePtr tile = it->second;
    // The result is ignored: a tile that is built in or listed by another background stays, and
    // the background still counts as deleted.
    DeleteTile(*tile);
  }
  return true;
}

bool DataManager::DeleteTile(const TileData& tile) {
  const Guid id = tile.guid;
  const std::vector<std::string> frames = tile.frames;
  if (IsTilePremade(id)) {
    Error("Built-in tile " + id.ToString() + " cannot be deleted");
    return false;
  }
  for (const auto& [bgId, bg] : backgroundTable)
    if (std::find(bg->tileset.begin(), bg->tileset.end(), id) != bg->tileset.end()) {
      Warning("Keeping tile " + id.ToString() + ": background " + bgId.ToString() + " lists it");
      return false;
    }
  if (!Discard(m_files.DocumentPath(DocumentKind::Tile, id))) return false;
  tileTable.erase(id);
  for (const std::string& frame : frames) DeleteFrame(DocumentKind::Tile, frame);
  return true;
}

// Images pair with frames by index and the shorter list ends the loop: three frames with two
// images leave the third name's entry in textureTable untouched. SaveTile gets only the tile, so
// the images go into the table first. When the save fails, the tables keep the tile.
bool DataManager::RestoreTile(const TilePtr& tile, std::span<const engine::TexturePtr> images) {
  if (!tile) throw std::invalid_argument("tile");
  tileTable[tile->guid] = tile;
  for (size_t i = 0; i < tile->frames.size() && i < images.size(); ++i) textureTable[tile->frames[i]] = images[i];
  return WrittenNow(SaveTile(tile));  // the background naming it goes after it
}

bool DataManager::DeleteTileFrame(TileData& tile, int frame) {
  if (frame < 0 || size_t(frame) >= tile.frames.size()) {
    Error("Invalid tile frame " + std::to_string(frame) + " of tile " + tile.guid.ToString());
    return false;
  }
  const std::string name = tile.frames[size_t(frame)];
  tile.frames.erase(tile.frames.begin() + frame);
  // The file goes only once the tile on disk no longer names it.
  if (!WrittenNow(SaveTile(&tile))) {
    // Back at the same index: with frames a, b, c and frame 1, the erase leaves a, c and this
    // gives a, b, c again.
    tile.frames.insert(tile.frames.begin() + frame, name);
    return false;
  }
  // The same name may occur again in this tile or in another document, and then the file stays.
  // Otherwise it is deleted directly, without passing through the trash.
  if (engine::Files::IsPlainFileName(name) && !IsFrameNamed(name)) {
    engine::Files::Delete(m_files.PicturePath(DocumentKind::Tile, name));
    m_stored->versions.erase(name);
  }
  return true;
}

bool DataManager::DeleteStory(const StoryData& story) {
  const Guid id = story.guid;
  const std::vector<Guid> scenes = story.scenes;
  TrashScope trash(*this, id);
  if (!Discard(m_files.DocumentPath(DocumentKind::Story, id))) return false;
  // The story leaves the table before its scenes are tried, because DeleteScene refuses a scene
  // that a story in the table lists. One that another story shares is therefore kept.
  storyTable.erase(id);
  sortedStoryList.erase(std::remove_if(sortedStoryList.begin(), sortedStoryList.end(),
                                       [&](const StoryPtr& s) { return s->guid == id; }),
                        sortedStoryList.end());
  for (const Guid& sceneId : scenes) {
    auto it = sceneTable.find(sceneId);
    if (it == sceneTable.end()) continue;
    const ScenePtr scene = it->second;
    DeleteScene(*scene);
  }
  return true;
}

bool DataManager::DeleteSceneFromStory(const StoryPtr& story, const Guid& scene) {
  if (!story) {
    Error("Story cannot be null");
    return false;
  }
  auto at = std::find(story->scenes.begin(), story->scenes.end(), scene);
  if (at == story->scenes.end()) {
    Error("Scene " + scene.ToString() + " is not in the story");
    return false;
  }
  const size_t index = size_t(at - story->scenes.begin());
  TrashScope trash(*this, scene);
  // Its place goes first: a kill after the story is stored leaves the scene's file in the
  // library, and the next start puts it where its place waits (Trash::Sweep).
  if (!m_trash.WritePlace(scene, story->guid, index)) return false;
  story->scenes.erase(at);
  // Undoes both steps taken so far: the scene returns to its old index, 1 for B in A, B, C, and
  // the place noted in the trash is dropped.
  const auto putBack = [&] {
    story->scenes.insert(story->scenes.begin() + std::ptrdiff_t(index), scene);
    m_trash.Forget(scene);
  };
  if (!WrittenNow(SaveStory(story))) {
    putBack();
    return false;
  }
  if (!Discard(m_files.DocumentPath(DocumentKind::Scene, scene))) {
    putBack();
    // The story on disk already lacks the scene, so the restored list has to be saved again.
    SaveStory(story);
    return false;
  }
  sceneTable.erase(scene);
  return true;
}

// Callers first take the scene out of its story's list, or the story out of storyTable as
// DeleteStory does; otherwise the deletion is refused.
bool DataManager::DeleteScene(const SceneData& scene) {
  const Guid id = scene.guid;
  for (const auto& [storyId, story] : storyTable)
    if (std::find(story->scenes.begin(), story->scenes.end(), id) != story->scenes.end()) {
      Warning("Keeping scene " + id.ToString() + ": story " + storyId.ToString() + " lists it");
      return false;
    }
  if (!Discard(m_files.DocumentPath(DocumentKind::Scene, id))) return false;
  sceneTable.erase(id);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reference checks

bool DataManager::CharacterExistsInStory(const CharacterData& c) const {
  for (const auto& [id, story] : storyTable)
    if (std::find(story->characters.begin(), story->characters.end(), c.guid) != story->characters.end()) return true;
  return false;
}

bool DataManager::TryDeleteCharacter(const CharacterData& c) {
  if (CharacterExistsInStory(c)) return false;
  return DeleteCharacter(c);  // refuses a built-in one
}

bool DataManager::BackgroundExistsInStory(const BackgroundData& bg) const {
  for (const auto& [id, story] : storyTable)
    for (const Guid& sceneId : story->scenes) {
      // A listed scene that is not loaded gives nullptr and a logged warning, and counts as not
      // using the background. Scenes that no story lists are not looked at.
      ScenePtr scene = GetScene(sceneId);
      if (scene && scene->background == bg.guid) return true;
    }
  return false;
}

bool DataManager::TryDeleteBackground(const BackgroundData& bg) {
  if (BackgroundExistsInStory(bg)) return false;
  return DeleteBackground(bg);  // refuses a built-in one
}

// Changes the loaded scenes of this one story in memory only: nothing is saved here, and the
// story's own character list stays as it is.
void DataManager::RemoveCharacterFromAllScenes(const StoryData& story, const Guid& c) {
  for (const Guid& sceneId : story.scenes)
    if (ScenePtr scene = GetScene(sceneId)) scene->actorData.Remove(c);
}

}  // namespace data
