// Loading at start-up: the user documents with their frame pictures, the built-in characters,
// backgrounds and sounds.
#include <algorithm>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace data {

using engine::Log::Error;
using engine::Log::Warning;

namespace {

// Takes the place of exact black in tile frames of the first four listed built-in backgrounds (see
// LoadPremadeBackgrounds). It is opaque, so a replaced pixel still hides the sky in a composed
// picture.
const Color32 kDarkReplacement{28, 23, 23, 255};

// The one listing of a document folder at start-up, which also sweeps it (see PrepareFolders).
std::vector<engine::Files::Entry> ListDocuments(const StorageLayout& files, DocumentKind kind) {
  return engine::Files::ListRemovingLeftovers(files.Folder(kind), StorageLayout::Pattern(kind));
}

// Creation time alone can tie, for example when files were copied together, so the name decides
// between equal times. Without that second key, std::sort could order tied files differently from
// run to run.
std::vector<engine::Files::Entry> ListOldestFirst(const StorageLayout& files, DocumentKind kind) {
  auto entries = ListDocuments(files, kind);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.createdNs != b.createdNs ? a.createdNs < b.createdNs : a.name < b.name;
  });
  return entries;
}

// Reads one document file; nullptr (logged unless the file is `null`) when it is not one.
template <class Doc, class Reader>
std::shared_ptr<Doc> ReadDocumentFile(const std::string& path, const char* kind, Reader read) {
  std::string error;
  // The size cap makes an oversized file fail here, before the parser sees it. A failed read is
  // logged with or without a reason, unlike a failed parse below.
  std::optional<std::string> text = engine::Files::ReadText(path, DataManager::MAX_DOCUMENT_BYTES, &error);
  if (!text) {
    Error(std::string("Failed to read ") + kind + " " + path + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  std::shared_ptr<Doc> doc = read(*text, &error);
  // A reader that returns nullptr and leaves the error empty has met a `null` document, which is
  // skipped without a log line.
  if (!doc && !error.empty()) Error(std::string("Failed to read ") + kind + " " + path + ": " + error);
  return doc;
}

// Keeps an id once in a listing; a later file with the same id takes the later place.
void AppendUnique(std::vector<Guid>& list, const Guid& id) {
  // With [A, B] in the list, adding A again gives [B, A]. This matches the tables, where the later
  // file has already replaced the earlier one under the same id.
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
  list.push_back(id);
}

}  // namespace

// Reads one raw frame from the picture folder of the given layout. Every failure gives a warning
// and nullptr, and nothing is entered in the tables. That lets callers use it both for the live
// folders, through KeepLoaded, and for a trash entry's folder.
engine::TexturePtr DataManager::LoadPicture(const StorageLayout& files, DocumentKind kind, const std::string& frame) {
  if (!engine::Files::IsPlainFileName(frame)) {
    // A stored name that is not a plain file name never reaches the file system.
    Warning("failed to load texture " + engine::Files::Join(files.PictureFolder(kind), frame) +
            ": not a plain file name");
    return nullptr;
  }
  const std::string path = files.PicturePath(kind, frame);
  // Never more than a frame's bytes: a huge file is refused before anything is read.
  std::string error;
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(path, size_t(FRAME_BYTES), &error);
  if (!bytes) {
    Warning("failed to load texture " + path + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  auto texture = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
  // Larger files were refused by the read limit above, so a size mismatch here means the file is
  // too short. The warning gives both sizes.
  if (!texture->LoadRawData(bytes->data(), bytes->size())) {
    Warning("failed to load texture " + path + ": " + std::to_string(bytes->size()) + " bytes, expected " +
            std::to_string(FRAME_BYTES));
    return nullptr;
  }
  texture->Apply();
  return texture;
}

// Reads one character and registers it with its pictures, but leaves sortedCharacterList to the
// caller. A document that cannot be read changes no table.
CharacterPtr DataManager::LoadCharacterFile(const std::string& path) {
  CharacterPtr c = ReadDocumentFile<CharacterData>(path, "character", FileFormat::ReadCharacter);
  if (!c) return nullptr;
  customCharacters[c->guid] = c;
  // A frame whose picture failed to load is still passed on as nullptr. KeepLoaded then forgets
  // its stored version, so an image given to that frame later counts as unsaved and is written.
  for (const std::string& frame : c->frames) KeepLoaded(frame, LoadPicture(m_files, DocumentKind::Character, frame));
  return c;
}

// Works like LoadCharacterFile, for a tile with a variable number of frames. Tiles have no sorted
// list, so the table entry is the whole registration.
TilePtr DataManager::LoadTileFile(const std::string& path) {
  TilePtr tile = ReadDocumentFile<TileData>(path, "tile", FileFormat::ReadTile);
  if (!tile) return nullptr;
  tileTable[tile->guid] = tile;
  for (const std::string& frame : tile->frames) KeepLoaded(frame, LoadPicture(m_files, DocumentKind::Tile, frame));
  return tile;
}

// Only parses. Unlike the character and tile loaders, it leaves the tables alone, and the caller
// decides where the result goes. The story and scene readers below work the same way.
BackgroundPtr DataManager::ReadBackgroundFile(const std::string& path) {
  return ReadDocumentFile<BackgroundData>(path, "background", FileFormat::ReadBackground);
}

StoryPtr DataManager::ReadStoryFile(const std::string& path) {
  return ReadDocumentFile<StoryData>(path, "story", FileFormat::ReadStory);
}

ScenePtr DataManager::ReadSceneFile(const std::string& path) {
  return ReadDocumentFile<SceneData>(path, "scene", FileFormat::ReadScene);
}

// The list gets an id only after its file was read, so an unreadable character leaves no dangling
// entry. Built-in characters go to a table and list of their own.
void DataManager::LoadCharacters() {
  for (const auto& entry : ListOldestFirst(m_files, DocumentKind::Character))
    if (CharacterPtr c = LoadCharacterFile(entry.path)) AppendUnique(sortedCharacterList, c->guid);
  LoadPremadeCharacters();
}

// Builds a CharacterData for each built-in entry. The pictures go straight into textureTable
// rather than through KeepLoaded, because they come from no document folder and have no stored
// version to note.
void DataManager::LoadPremadeCharacters() {
  for (const PremadeCharacter& t : m_premadeChars) {
    Guid id;
    if (!ExtensionMethods::TryParseGuid(t.guid, id)) {
      Error("Built-in character " + t.name + " has no valid GUID: " + t.guid);
      continue;
    }
    // Here the first entry with a GUID wins and later ones are dropped, the reverse of user files,
    // where the later file replaces the earlier.
    if (premadeCharacterTable.count(id)) {
      Error("Built-in character " + t.name + " repeats the GUID " + t.guid);
      continue;
    }
    auto c = std::make_shared<CharacterData>();
    c->guid = id;
    c->name = t.name;
    const engine::TexturePtr pictures[4] = {t.texStand1, t.texStand2, t.texWalk1, t.texWalk2};
    for (int i = 0; i < 4; ++i) {
      c->frames[size_t(i)] = CharacterFrameName(id, i);
      auto image = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
      const engine::TexturePtr& picture = pictures[i];
      // A missing or wrongly sized picture is logged, but the frame keeps the texture created
      // above. The character therefore still has four registered frames of the right size.
      if (!picture || picture->width() != FRAME_SIZE || picture->height() != FRAME_SIZE) {
        Error("Built-in character " + t.name + " frame " + std::to_string(i) + " is not a 13 x 13 picture");
      } else {
        image->CopyFrom(*picture);
        // Makes transparency hard-edged: a pixel with alpha 127 is cleared, while one with alpha
        // 128 is left exactly as it is, not raised to 255.
        for (Color32& p : image->Pixels())
          if (p.a < 128) p = Color32::Clear();
      }
      image->Apply();
      textureTable[c->frames[size_t(i)]] = image;
    }
    premadeCharacterTable[id] = c;
    premadeCharacterList.push_back(id);
  }
}

// User tiles come first, then user backgrounds, then the built-in ones. Because the built-in tiles
// are entered last, they take over the tileTable entry of a user tile with the same id.
void DataManager::LoadBackgrounds() {
  // No sorting is needed, since tiles are looked up by id and appear in no ordered list.
  for (const auto& entry : ListDocuments(m_files, DocumentKind::Tile)) LoadTileFile(entry.path);

  for (const auto& entry : ListOldestFirst(m_files, DocumentKind::Background)) {
    BackgroundPtr bg = ReadBackgroundFile(entry.path);
    if (!bg) continue;
    backgroundTable[bg->guid] = bg;
    AppendUnique(sortedBGList, bg->guid);
  }

  LoadPremadeBackgrounds();
}

// Walks from the name list to each background, its tiles and their frames, all read from the
// resources. A missing or unreadable list leaves PremadeBackgrounds empty. Below that level a
// failure skips just the piece concerned and loading goes on.
void DataManager::LoadPremadeBackgrounds() {
  // Cleared before anything can fail, so that a repeated call does not append the same backgrounds
  // twice.
  PremadeBackgrounds.clear();
  std::optional<std::string> listText = engine::Resources::LoadText("backgroundList");
  if (!listText) {
    Error("Failed to find background list");
    return;
  }
  std::string error;
  std::optional<std::vector<std::string>> names = FileFormat::ReadStringArray(*listText, &error);
  if (!names) {
    Error("Failed to read background list: " + error);
    return;
  }
  // The index is the position in the name list, and the colour replacement below depends on it. A
  // background that fails to load still uses up its number, so the ones after it do not shift.
  for (size_t j = 0; j < names->size(); ++j) {
    const std::string& name = (*names)[j];
    const std::string bgPath = StorageLayout::ResourcePath(DocumentKind::Background, name);
    std::optional<std::string> bgText = engine::Resources::LoadText(bgPath);
    if (!bgText) {
      Error("Failed to find background " + bgPath);
      continue;
    }
    BackgroundPtr bg = FileFormat::ReadBackground(*bgText, &error);
    if (!bg) {
      Error("Failed to deserialize background " + name + (error.empty() ? "" : ": " + error));
      continue;
    }
    // Added before its tiles are read, so a background with missing tiles stays available, just
    // without those tiles.
    PremadeBackgrounds.push_back(bg);

    // A tile listed by two backgrounds is read again for the second, and the later result replaces
    // the earlier one in both tables.
    for (const Guid& tileId : bg->tileset) {
      const std::string tilePath = StorageLayout::ResourcePath(DocumentKind::Tile, tileId.ToString());
      std::optional<std::string> tileText = engine::Resources::LoadText(tilePath);
      if (!tileText) {
        Error("Failed to find tile " + tilePath);
        continue;
      }
      TilePtr tile = FileFormat::ReadTile(*tileText, &error);
      if (!tile) {
        Error("Failed to deserialize tile " + tilePath + (error.empty() ? "" : ": " + error));
        continue;
      }
      tileTable[tile->guid] = tile;
      for (const std::string& frame : tile->frames) {
        const std::string framePath = StorageLayout::PictureResourcePath(DocumentKind::Tile, frame);
        std::optional<std::vector<uint8_t>> bytes;
        // A name that is not a plain file name is not looked up at all. The bytes stay unset and
        // it is reported like a missing frame.
        if (engine::Files::IsPlainFileName(frame)) bytes = engine::Resources::LoadBytes(framePath);
        if (!bytes) {
          Error("Failed to find tile frame " + framePath);
          continue;
        }
        auto image = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
        if (!image->LoadRawData(bytes->data(), bytes->size())) {
          Warning("failed to load texture " + framePath + ": " + std::to_string(bytes->size()) + " bytes, expected " +
                  std::to_string(FRAME_BYTES));
          // Frame data of the wrong size leaves a null entry under the name, whereas a frame that
          // was not found leaves textureTable as it was.
          textureTable[frame] = nullptr;
          continue;
        }
        // Covers the names at positions 0 to 3 in the list. The comparison is exact, so a very
        // dark colour that is not Color32::Black() stays unchanged.
        if (j < 4)
          for (Color32& p : image->Pixels())
            if (p == Color32::Black()) p = kDarkReplacement;
        image->Apply();
        textureTable[frame] = image;
      }
    }
  }
}

// Rebuilds both tables and the story list from disk, so it can be called again. Objects that exist
// only in memory drop out of them.
void DataManager::LoadStories() {
  storyTable.clear();
  sceneTable.clear();
  sortedStoryList.clear();
  // Oldest first, so the story list keeps one stable order from run to run.
  for (const auto& entry : ListOldestFirst(m_files, DocumentKind::Story)) {
    StoryPtr story = ReadStoryFile(entry.path);
    if (!story) continue;
    // The list holds pointers, not ids, so the older story with the same id has to be found
    // through the table and removed before its table entry is overwritten.
    auto it = storyTable.find(story->guid);
    if (it != storyTable.end())
      sortedStoryList.erase(std::remove(sortedStoryList.begin(), sortedStoryList.end(), it->second),
                            sortedStoryList.end());
    storyTable[story->guid] = story;
    sortedStoryList.push_back(story);
  }
  // Scenes are reached by id, so their listing is not sorted.
  for (const auto& entry : ListDocuments(m_files, DocumentKind::Scene)) {
    ScenePtr scene = ReadSceneFile(entry.path);
    if (scene) sceneTable[scene->guid] = scene;
  }
}

void DataManager::LoadSounds() {
  // Clips are keyed by name. When two share one, emplace keeps the first and the second is dropped
  // with the warning.
  for (const engine::AudioClipPtr& clip : engine::Audio::LoadFolder("SFX")) {
    if (!sfxTable.emplace(clip->name(), clip).second) Warning("Two built-in sounds are named " + clip->name());
  }
}

}  // namespace data
