// Creating, duplicating and saving documents.
#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <utility>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Log::Error;
using engine::Log::Warning;

namespace {

void CopyPixels(const engine::TexturePtr& from, const engine::TexturePtr& to) {
  // With a missing texture or different sizes the target keeps what it had and is not applied.
  // Callers that need a defined result handle that case themselves.
  if (!from || !to || from->width() != to->width() || from->height() != to->height()) return;
  to->CopyFrom(*from);
  to->Apply();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creating and duplicating

CharacterPtr DataManager::NewCharacter() {
  // Makes a character with a fresh id and the default pictures. The pictures are registered in
  // textureTable, but the character itself enters no table or list and nothing is saved.
  auto c = std::make_shared<CharacterData>();
  c->guid = Guid::NewGuid();
  c->name = "New Character";
  const engine::TexturePtr pictures[4] = {m_defaultChar.texStand1, m_defaultChar.texStand2, m_defaultChar.texWalk1,
                                          m_defaultChar.texWalk2};
  for (int i = 0; i < 4; ++i) {
    c->frames[size_t(i)] = CharacterFrameName(c->guid, i);
    auto image = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
    CopyPixels(pictures[i], image);
    // CopyPixels applies the image only when it copied something, so this call covers a default
    // picture that is missing or has the wrong size.
    image->Apply();
    textureTable[c->frames[size_t(i)]] = image;
  }
  return c;
}

// Registers the character in memory at the end of the list. It reaches the disk only when
// SaveCharacter is called.
CharacterPtr DataManager::CreateNewCustomCharacter() {
  CharacterPtr c = NewCharacter();
  customCharacters[c->guid] = c;
  sortedCharacterList.push_back(c->guid);
  return c;
}

// Like a new character, the background is only in memory until it is saved.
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
  // Adds the first frame and, through it, saves the tile. Unlike a new character or background, a
  // new tile is therefore handed to the writer at once.
  CreateNewTileFrame(*tile, nullptr);
  return tile;
}

// Adds a frame with a new unique name and saves the tile. Passing nullptr or an image of another
// size gives a frame without copied pixels.
engine::TexturePtr DataManager::CreateNewTileFrame(TileData& tile, const engine::Texture* image) {
  const std::string frame = Guid::NewGuid().ToString();
  tile.frames.push_back(frame);
  auto texture = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
  if (image && image->width() == FRAME_SIZE && image->height() == FRAME_SIZE) texture->CopyFrom(*image);
  texture->Apply();
  // Must come before SaveTile: AddPictures finds the image through GetTexture and skips a frame
  // that has none.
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
  // The names are copied out before the new character is created, and source is not read after
  // that.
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
      // The copy starts out with the default pictures, so without clearing it would show a default
      // frame where the source has none.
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

  // Maps source tile ids to those of their copies. The duplicate gets tiles of its own, so editing
  // them later does not change the source background.
  std::unordered_map<Guid, Guid, GuidHash> newIds;
  for (const Guid& sourceId : tileset) {
    auto it = tileTable.find(sourceId);
    // A tile missing from the table gets no entry in newIds, so the cells that used it stay empty
    // in the copy.
    if (it == tileTable.end()) {
      Error("Failed to find tile " + sourceId.ToString() + " of background " + source.guid.ToString());
      continue;
    }
    const TilePtr sourceTile = it->second;
    TilePtr tile = CreateNewTile();
    copy->tileset.push_back(tile->guid);
    for (size_t k = 0; k < sourceTile->frames.size(); ++k) {
      // CreateNewTile has already made frame 0, so new frames are added from k = 1 on. A source
      // tile with three frames causes two more calls.
      engine::TexturePtr target = k == 0 ? GetTexture(tile->frames[0]) : CreateNewTileFrame(*tile, nullptr);
      CopyPixels(GetTexture(sourceTile->frames[k]), target);
    }
    // The saves inside CreateNewTileFrame ran before the pixels were copied. This one hands over
    // the pictures changed since then.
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

// The pictures of the frames that have one and changed since they were stored.
void DataManager::AddPictures(Batch& batch, DocumentKind kind, std::span<const std::string> frames) {
  // The folders are made here, so the writer never waits on one; a folder that could not be
  // made fails the write that needs it.
  engine::Files::CreateDirectory(m_files.PictureFolder(kind));
  for (const std::string& frame : frames) {
    if (!engine::Files::IsPlainFileName(frame)) {
      Warning("Not writing frame image " + frame + ": not a plain file name");
      continue;
    }
    engine::TexturePtr texture = GetTexture(frame);
    if (!texture) continue;  // no image, nothing to store
    auto stored = m_stored->versions.find(frame);
    // An equal version means the file already holds this image, so it is left out of the batch.
    if (stored != m_stored->versions.end() && stored->second == texture->Version()) continue;
    batch.files.push_back({m_files.PicturePath(kind, frame), texture->GetRawData()});
    // The version travels with the batch and is recorded as stored only once the write has
    // succeeded.
    batch.versions.emplace_back(frame, texture->Version());
  }
}

void DataManager::AddDocument(Batch& batch, DocumentKind kind, const Guid& id, std::string text) {
  engine::Files::CreateDirectory(m_files.Folder(kind));
  std::string path = m_files.DocumentPath(kind, id);
  auto stored = m_stored->texts.find(path);
  // Compares with the text last known to be on disk, so saving an unchanged document adds nothing
  // and leads to no write.
  if (stored != m_stored->texts.end() && stored->second == text) return;
  batch.files.push_back({path, std::vector<uint8_t>(text.begin(), text.end())});
  batch.texts.emplace_back(std::move(path), std::move(text));
}

// Hands the batch to the background writer and returns Submit's answer. Whether the files were
// really written is known only when the callback runs; WrittenNow waits for that.
bool DataManager::Store(Batch batch) {
  Stored& stored = *m_stored;
  // Zero means that this save handed nothing over, which WrittenNow takes as success.
  stored.lastHanded = 0;
  if (batch.files.empty()) return true;  // nothing changed since it was stored
  const uint64_t id = ++stored.lastBatch;
  // Entered before Submit so that the callback finds the batch whenever it runs. The null value
  // means nobody has asked to hear about this batch; WhenSavesFail can fill it in.
  stored.pending[id] = nullptr;
  stored.lastHanded = id;
  stored.lastHandedWritten = true;
  // The callback can outlive the DataManager. Holding a weak pointer lets it notice that and do
  // nothing.
  std::weak_ptr<Stored> weak = m_stored;
  return engine::BackgroundWriter::Submit(
      std::move(batch.files), [weak, id, versions = std::move(batch.versions), texts = std::move(batch.texts)](bool written) {
        std::shared_ptr<Stored> s = weak.lock();
        if (!s) return;
        auto it = s->pending.find(id);
        // The listener is moved out and the entry erased before it is called, so it may start
        // another save or call WhenSavesFail without disturbing an iterator still in use.
        std::function<void()> tell = it != s->pending.end() ? std::move(it->second) : nullptr;
        if (it != s->pending.end()) s->pending.erase(it);
        // An older batch that finishes late must not overwrite the result of the newest one.
        if (id == s->lastHanded) s->lastHandedWritten = written;
        if (written) {
          // Recorded on success only. After a failure the old versions and texts remain, so the
          // next save sees a difference and tries those files again.
          for (const auto& [frame, version] : versions) s->versions[frame] = version;
          for (const auto& [path, text] : texts) s->texts[path] = text;
          return;
        }
        ++s->failures;
        if (tell)
          tell();
        else
          s->unheard = true;
      });
}

// Attaches the listener to pending batches that have none; those with a listener keep it. One
// listener may thus serve several batches and be called once for each that fails. A failure that
// happened while nobody listened is reported immediately.
void DataManager::WhenSavesFail(std::function<void()> failed) {
  Stored& stored = *m_stored;
  for (auto& [id, tell] : stored.pending)
    if (!tell) tell = failed;
  if (stored.unheard) {
    // Reset before the call, so that a listener which calls back into this function does not hear
    // the same failure twice.
    stored.unheard = false;
    failed();
  }
}

bool DataManager::EarlierSavesWritten() {
  // The count is taken before waiting, so the comparison covers batches that fail during the wait,
  // not failures already counted earlier.
  const uint64_t failures = m_stored->failures;
  if (!engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS)) {
    Error("Earlier saves are still being written");
    return false;
  }
  return m_stored->failures == failures;
}

// Takes the result of a save and waits for the writer. It speaks for the latest save alone, so it
// has to follow that save directly, with no other one in between.
bool DataManager::WrittenNow(bool saved) {
  if (!saved) return false;
  if (!engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS)) {
    Error("Earlier saves are still being written");
    return false;
  }
  return m_stored->lastHanded == 0 || m_stored->lastHandedWritten;
}

// With the remembered text gone, the next save writes the document even if its text has not
// changed.
void DataManager::Forget(const std::string& path) { m_stored->texts.erase(path); }

void DataManager::KeepLoaded(const std::string& frame, engine::TexturePtr picture) {
  if (picture)
    m_stored->versions[frame] = picture->Version();
  else
    m_stored->versions.erase(frame);
  textureTable[frame] = std::move(picture);
}

bool DataManager::SaveCharacter(const CharacterData& c) {
  Batch batch;
  // The pictures go into the batch ahead of the document that names them.
  AddPictures(batch, DocumentKind::Character, c.frames);
  AddDocument(batch, DocumentKind::Character, c.guid, FileFormat::Write(c));
  return Store(std::move(batch));
}

bool DataManager::SaveBackground(const BackgroundData& bg) {
  // Its tiles are saved on their own; the folder they go in is made with the background's.
  engine::Files::CreateDirectory(m_files.Folder(DocumentKind::Tile));
  Batch batch;
  AddDocument(batch, DocumentKind::Background, bg.guid, FileFormat::Write(bg));
  return Store(std::move(batch));
}

bool DataManager::SaveTile(const TileData* tile) {
  // A null tile is a caller's mistake and throws, whereas SaveStory logs a null story and returns
  // false.
  if (!tile) throw std::invalid_argument("tile");
  Batch batch;
  AddPictures(batch, DocumentKind::Tile, tile->frames);
  AddDocument(batch, DocumentKind::Tile, tile->guid, FileFormat::Write(*tile));
  return Store(std::move(batch));
}

bool DataManager::SaveStory(const StoryPtr& story) {
  if (!story) {
    Error("Story cannot be null");
    return false;
  }
  // The search is by pointer, which is how the list holds stories. This is where a story from
  // NewStory becomes known, and it stays listed even if storing it fails.
  if (std::find(sortedStoryList.begin(), sortedStoryList.end(), story) == sortedStoryList.end())
    sortedStoryList.push_back(story);
  if (!storyTable.count(story->guid)) storyTable[story->guid] = story;
  Batch batch;
  AddDocument(batch, DocumentKind::Story, story->guid, FileFormat::Write(*story));
  return Store(std::move(batch));
}

bool DataManager::SaveScene(const SceneData& scene) {
  Batch batch;
  AddDocument(batch, DocumentKind::Scene, scene.guid, FileFormat::Write(scene));
  return Store(std::move(batch));
}

}  // namespace data
