/*
 * Holds the app's characters, backgrounds, tiles, stories and scenes in memory and keeps them as
 * files below the data folder. The constructor publishes Instance, sets the paths and loads the
 * folders and built-in resources; after that, lookups go through tables keyed by id, and frame
 * images through textureTable, keyed by frame name. Deleting a user document moves its files to
 * the trash and drops its records, and restoring moves them back and loads them again. The static
 * members carry the open documents and the screen history between screens and last until
 * DestroyInstance resets them.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_set>

#include "data/FileFormat.h"
#include "engine/App.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace data {

using engine::Files::Join;
using engine::Log::Error;
using engine::Log::Info;
using engine::Log::Warning;

// Set by the constructor and cleared by the destructor, so it is null whenever no store is alive.
DataManager* DataManager::Instance = nullptr;
DataManager::Table<StoryData> DataManager::storyTable;
DataManager::Table<SceneData> DataManager::sceneTable;
StoryPtr DataManager::OpenStory;
ScenePtr DataManager::OpenScene;
Guid DataManager::OpenFile;
int DataManager::CharacterIndex = 0;
FileType DataManager::OpenFileType = FileType::Character;
bool DataManager::InitialSelection = false;
// Names of the screen groups gone through, the newest at the back; GoBack returns along it.
std::vector<std::string> DataManager::sceneStack;

namespace {

// Takes the place of pure black in the tile frames of the first built-in backgrounds; see
// LoadPremadeBackgrounds.
const Color32 kDarkReplacement{28, 23, 23, 255};

std::vector<engine::Files::Entry> ListOldestFirst(const std::string& folder, const std::string& pattern) {
  auto entries = engine::Files::List(folder, pattern);
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    // The name settles equal times. Without it std::sort could order such files either way, and
    // listings could change between runs.
    return a.createdNs != b.createdNs ? a.createdNs < b.createdNs : a.name < b.name;
  });
  return entries;
}

// Reads one document file; nullptr (logged unless the file is `null`) when it is not one.
template <class Doc, class Reader>
std::shared_ptr<Doc> ReadDocumentFile(const std::string& path, const char* kind, Reader read) {
  std::string error;
  // The size limit goes into the read itself, so the parser does not get the text of a file that
  // fails it.
  std::optional<std::string> text = engine::Files::ReadText(path, DataManager::MAX_DOCUMENT_BYTES, &error);
  if (!text) {
    Error(std::string("Failed to read ") + kind + " " + path + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  std::shared_ptr<Doc> doc = read(*text, &error);
  // A null document with an empty error is the `null` file, which is passed over without a log
  // line.
  if (!doc && !error.empty()) Error(std::string("Failed to read ") + kind + " " + path + ": " + error);
  return doc;
}

// Keeps an id once in a listing; a later file with the same id takes the later place.
void AppendUnique(std::vector<Guid>& list, const Guid& id) {
  // Files with ids A, B and A again give the list B, A, in step with the tables, where the last
  // file read also wins.
  list.erase(std::remove(list.begin(), list.end(), id), list.end());
  list.push_back(id);
}

void CopyPixels(const engine::TexturePtr& from, const engine::TexturePtr& to) {
  // Missing pictures and unequal sizes are ignored without a message; the target then keeps the
  // pixels it had.
  if (!from || !to || from->width() != to->width() || from->height() != to->height()) return;
  to->CopyFrom(*from);
  to->Apply();
}

// Straight-alpha "over".
Color32 Blend(Color32 src, Color32 dst) {
  // These two cases also keep the division below from meeting zero: once both alphas are above 0,
  // the combined alpha is too.
  if (src.a == 255 || dst.a == 0) return src;
  if (src.a == 0) return dst;
  float sa = src.a / 255.0f, da = dst.a / 255.0f;
  float oa = sa + da * (1 - sa);
  // Weights each colour by its share of the combined alpha. White at alpha 128 over opaque black
  // gives sa = 0.502 and oa = 1, so each channel becomes 128.
  auto mix = [&](uint8_t s, uint8_t d) { return uint8_t((s * sa + d * da * (1 - sa)) / oa + 0.5f); };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), uint8_t(oa * 255 + 0.5f)};
}

constexpr int kPictureSize = GRID_SIZE * FRAME_SIZE;  // 169

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and loading

DataManager* DataManager::Create(PremadeCharacter defaultChar, std::vector<PremadeCharacter> premadeChars) {
  // A second store would load nothing and go away at once; the live one is what callers want.
  if (Instance) return Instance;
  // The constructor stores the new object in Instance, and DestroyInstance deletes it, so callers
  // must not delete the pointer they get. When a store already exists, the arguments go unused.
  auto* dm = new DataManager(std::move(defaultChar), std::move(premadeChars));
  return dm;
}

// Puts the static members back to the values of their definitions, since deleting the object does
// not touch them. With no store alive it merely resets them.
void DataManager::DestroyInstance() {
  delete Instance;
  Instance = nullptr;
  storyTable.clear();
  sceneTable.clear();
  OpenStory = nullptr;
  OpenScene = nullptr;
  OpenFile = Guid::Empty();
  CharacterIndex = 0;
  OpenFileType = FileType::Character;
  InitialSelection = false;
  sceneStack.clear();
}

DataManager::DataManager(PremadeCharacter defaultChar, std::vector<PremadeCharacter> premadeChars)
    : m_defaultChar(std::move(defaultChar)), m_premadeChars(std::move(premadeChars)) {
  // A function-local static is initialised once per process, so the reset handler is registered a
  // single time however often a store is created and destroyed.
  static const bool resettable = (engine::OnResetAppState(&DataManager::DestroyInstance), true);
  (void)resettable;
  Instance = this;
  // Must precede the steps below, which read the folder paths set here. Leftover temporary files
  // go before the folders are listed.
  BuildPaths();
  RemoveTemporaryLeftovers();
  textureTable.clear();
  LoadCharacters();
  LoadBackgrounds();
  LoadStories();
  LoadSounds();
  // The stack is static and may hold entries from before, so it starts again with the group now on
  // screen. GoBack does not go past this first entry.
  sceneStack.clear();
  sceneStack.push_back(engine::App::ActiveScreenGroup());
  engine::App::SetTargetFrameRate(60);
}

DataManager::~DataManager() {
  // Leaves the pointer alone if it already refers to another store.
  if (Instance == this) Instance = nullptr;
}

// CreateTrashPicture spells out several of these folder names again below a trash entry's folder,
// so renaming one here means changing it there too.
void DataManager::BuildPaths() {
  const std::string root = engine::Files::DataPath();
  characterFolderPath = Join(root, "myCharacters");
  characterFrameDataPath = Join(characterFolderPath, "images");
  backgroundFolderPath = Join(root, "myBackgrounds");
  backgroundTileFolderPath = Join(backgroundFolderPath, "tiles");
  backgroundTileFrameFolderPath = Join(backgroundTileFolderPath, "images");
  storyFolderPath = Join(root, "myStories");
  sceneFolderPath = Join(storyFolderPath, "scenes");
  m_trash = Trash(root);
}

// A save killed part-way leaves its temporary file behind; nothing else removes it.
void DataManager::RemoveTemporaryLeftovers() const {
  for (const std::string* folder : {&characterFolderPath, &characterFrameDataPath, &backgroundFolderPath,
                                    &backgroundTileFolderPath, &backgroundTileFrameFolderPath, &storyFolderPath,
                                    &sceneFolderPath})
    engine::Files::RemoveTemporaryLeftovers(*folder);
}

// Returns null when the name is not plain, the read fails or the length is wrong. Each case is
// only a warning, so a document still loads with some of its pictures absent.
engine::TexturePtr DataManager::LoadFrameFile(const std::string& folder, const std::string& fileName) const {
  const std::string path = Join(folder, fileName);
  if (!engine::Files::IsPlainFileName(fileName)) {
    // A stored name that is not a plain file name never reaches the file system.
    Warning("failed to load texture " + path + ": not a plain file name");
    return nullptr;
  }
  // Never more than a frame's bytes: a huge file is refused before anything is read.
  std::string error;
  std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadBytes(path, size_t(FRAME_BYTES), &error);
  if (!bytes) {
    Warning("failed to load texture " + path + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  auto texture = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
  if (!texture->LoadRawData(bytes->data(), bytes->size())) {
    Warning("failed to load texture " + path + ": " + std::to_string(bytes->size()) + " bytes, expected " +
            std::to_string(FRAME_BYTES));
    return nullptr;
  }
  texture->Apply();
  return texture;
}

CharacterPtr DataManager::LoadCharacterFile(const std::string& path) {
  CharacterPtr c = ReadDocumentFile<CharacterData>(path, "character", FileFormat::ReadCharacter);
  if (!c) return nullptr;
  // Registered under the id inside the file, not the one in its name, and replacing an earlier
  // record with that id.
  customCharacters[c->guid] = c;
  // A frame that cannot be loaded is entered as null, so GetTexture gives null for it just as for
  // an unknown name.
  for (const std::string& frame : c->frames) textureTable[frame] = LoadFrameFile(characterFrameDataPath, frame);
  return c;
}

TilePtr DataManager::LoadTileFile(const std::string& path) {
  TilePtr tile = ReadDocumentFile<TileData>(path, "tile", FileFormat::ReadTile);
  if (!tile) return nullptr;
  tileTable[tile->guid] = tile;
  // Tile frames are stored by bare name and their files add ".txt". The bare name is what must be
  // plain: ".." with the extension becomes "...txt" and no longer reads as a parent folder. A name
  // that fails is passed on unchanged, so that LoadFrameFile refuses it with a warning.
  for (const std::string& frame : tile->frames)
    textureTable[frame] = engine::Files::IsPlainFileName(frame)
                              ? LoadFrameFile(backgroundTileFrameFolderPath, frame + ".txt")
                              : LoadFrameFile(backgroundTileFrameFolderPath, frame);
  return tile;
}

void DataManager::LoadCharacters() {
  // Created before listing, so a first run finds empty folders.
  engine::Files::CreateDirectory(characterFolderPath);
  engine::Files::CreateDirectory(characterFrameDataPath);
  for (const auto& entry : ListOldestFirst(characterFolderPath, "*.character"))
    if (CharacterPtr c = LoadCharacterFile(entry.path)) AppendUnique(sortedCharacterList, c->guid);
  LoadPremadeCharacters();
}

void DataManager::LoadPremadeCharacters() {
  for (const PremadeCharacter& t : m_premadeChars) {
    Guid id;
    // A built-in character with a bad or repeated GUID is logged and skipped; for a repeated one,
    // the first in the list stays.
    if (!ExtensionMethods::TryParseGuid(t.guid, id)) {
      Error("Built-in character " + t.name + " has no valid GUID: " + t.guid);
      continue;
    }
    if (premadeCharacterTable.count(id)) {
      Error("Built-in character " + t.name + " repeats the GUID " + t.guid);
      continue;
    }
    auto c = std::make_shared<CharacterData>();
    c->guid = id;
    c->name = t.name;
    // This order fixes the frame indices: 0 and 1 stand, 2 and 3 walk.
    const engine::TexturePtr pictures[4] = {t.texStand1, t.texStand2, t.texWalk1, t.texWalk2};
    for (int i = 0; i < 4; ++i) {
      c->frames[size_t(i)] = CharacterFrameName(id, i);
      // Works on a copy, so the alpha step below does not alter the supplied picture. If that
      // picture has the wrong size, the frame is still registered with this fresh image, and
      // lookups find one.
      auto image = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
      const engine::TexturePtr& picture = pictures[i];
      if (!picture || picture->width() != FRAME_SIZE || picture->height() != FRAME_SIZE) {
        Error("Built-in character " + t.name + " frame " + std::to_string(i) + " is not a 13 x 13 picture");
      } else {
        image->CopyFrom(*picture);
        // Makes faint pixels fully clear: alpha 127 is wiped, while alpha 128 stays as it is.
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

void DataManager::LoadBackgrounds() {
  engine::Files::CreateDirectory(backgroundFolderPath);
  engine::Files::CreateDirectory(backgroundTileFolderPath);
  engine::Files::CreateDirectory(backgroundTileFrameFolderPath);

  // Tiles need no order of their own, because backgrounds refer to them by id.
  for (const auto& entry : engine::Files::List(backgroundTileFolderPath, "*.json")) LoadTileFile(entry.path);

  for (const auto& entry : ListOldestFirst(backgroundFolderPath, "*.json")) {
    BackgroundPtr bg = ReadDocumentFile<BackgroundData>(entry.path, "background", FileFormat::ReadBackground);
    if (!bg) continue;
    backgroundTable[bg->guid] = bg;
    AppendUnique(sortedBGList, bg->guid);
  }

  LoadPremadeBackgrounds();
}

// Works down from the list to backgrounds, tiles and frames. A failure is logged and skips that
// one item and what hangs below it, so the rest still loads; without the list itself there are no
// built-in backgrounds.
void DataManager::LoadPremadeBackgrounds() {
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
  for (size_t j = 0; j < names->size(); ++j) {
    const std::string& name = (*names)[j];
    const std::string bgPath = "myBackgrounds/" + name;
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
    // Kept apart from backgroundTable, which is how the delete and lookup methods tell built-in
    // from user backgrounds. It is added before its tiles load, so it stays listed even if some of
    // them fail.
    PremadeBackgrounds.push_back(bg);

    for (const Guid& tileId : bg->tileset) {
      const std::string tilePath = "myBackgrounds/tiles/" + tileId.ToString();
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
      // Built-in tiles share the table with the user's. They load later, so on an equal id the
      // built-in one replaces the other; IsTilePremade goes by the tilesets, not by this table.
      tileTable[tile->guid] = tile;
      for (const std::string& frame : tile->frames) {
        const std::string framePath = "myBackgrounds/tiles/images/" + frame;
        std::optional<std::vector<uint8_t>> bytes;
        // A name that is not plain leaves `bytes` empty and is reported like a frame that was not
        // found.
        if (engine::Files::IsPlainFileName(frame)) bytes = engine::Resources::LoadBytes(framePath);
        if (!bytes) {
          Error("Failed to find tile frame " + framePath);
          continue;
        }
        auto image = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
        if (!image->LoadRawData(bytes->data(), bytes->size())) {
          Warning("failed to load texture " + framePath + ": " + std::to_string(bytes->size()) + " bytes, expected " +
                  std::to_string(FRAME_BYTES));
          // Overwrites an image already held under this name, whereas a frame that was not found
          // leaves the table as it was.
          textureTable[frame] = nullptr;
          continue;
        }
        // `j` is the position in the list, so this covers the first four names, counting those
        // that failed to load. Only pixels equal to Color32::Black() change; near-black ones stay.
        if (j < 4)
          for (Color32& p : image->Pixels())
            if (p == Color32::Black()) p = kDarkReplacement;
        image->Apply();
        textureTable[frame] = image;
      }
    }
  }
}

void DataManager::LoadStories() {
  engine::Files::CreateDirectory(storyFolderPath);
  engine::Files::CreateDirectory(sceneFolderPath);
  // Both tables are static, so they may still hold records from before this store.
  storyTable.clear();
  sceneTable.clear();
  sortedStoryList.clear();
  // Oldest first, so the story list keeps one stable order from run to run.
  for (const auto& entry : ListOldestFirst(storyFolderPath, "*.story")) {
    StoryPtr story = ReadDocumentFile<StoryData>(entry.path, "story", FileFormat::ReadStory);
    if (!story) continue;
    // The sorted list holds pointers rather than ids, so the older record with the same id must
    // leave it before the table entry is overwritten. Otherwise the story would be listed twice.
    auto it = storyTable.find(story->guid);
    if (it != storyTable.end())
      sortedStoryList.erase(std::remove(sortedStoryList.begin(), sortedStoryList.end(), it->second),
                            sortedStoryList.end());
    storyTable[story->guid] = story;
    sortedStoryList.push_back(story);
  }
  // No sorting here, because the order of scenes comes from each story's own list.
  for (const auto& entry : engine::Files::List(sceneFolderPath, "*.scene")) {
    ScenePtr scene = ReadDocumentFile<SceneData>(entry.path, "scene", FileFormat::ReadScene);
    if (scene) sceneTable[scene->guid] = scene;
  }
}

void DataManager::LoadSounds() {
  for (const engine::AudioClipPtr& clip : engine::Audio::LoadFolder("SFX")) {
    // emplace does not overwrite, so the first clip with a name stays and a later one is reported
    // and dropped.
    if (!sfxTable.emplace(clip->name(), clip).second) Warning("Two built-in sounds are named " + clip->name());
  }
}

// The result is both the key in textureTable and the file name, extension included. Tile frames
// differ: their key has no extension. Changing the format would cut saved pictures off from
// CreateTrashPicture, which rebuilds the name from the id.
std::string DataManager::CharacterFrameName(const Guid& character, int index) {
  return character.ToString() + "_" + std::to_string(index) + ".frame";
}

// ---------------------------------------------------------------------------------------------
// Lookups

CharacterPtr DataManager::GetCharacter(const Guid& id) const {
  // A user character hides a built-in one with the same id; DeleteCharacter makes the matching
  // exception. An unknown id is logged as an error and gives null.
  if (auto it = customCharacters.find(id); it != customCharacters.end()) return it->second;
  if (auto it = premadeCharacterTable.find(id); it != premadeCharacterTable.end()) return it->second;
  Error("Failed to find character of ID" + id.ToString());
  return nullptr;
}

bool DataManager::IsCharacterPremade(const Guid& id) const { return premadeCharacterTable.count(id) > 0; }

bool DataManager::IsBackgroundPremade(const Guid& id) const {
  for (const BackgroundPtr& bg : PremadeBackgrounds)
    if (bg->guid == id) return true;
  return false;
}

// Decided by the built-in backgrounds' tilesets, so an id counts even when its tile failed to
// load.
bool DataManager::IsTilePremade(const Guid& id) const {
  for (const BackgroundPtr& bg : PremadeBackgrounds)
    if (std::find(bg->tileset.begin(), bg->tileset.end(), id) != bg->tileset.end()) return true;
  return false;
}

BackgroundPtr DataManager::GetBackground(const Guid& id) const {
  // The user's backgrounds come first here too, so one of them hides a built-in background with
  // the same id.
  if (auto it = backgroundTable.find(id); it != backgroundTable.end()) return it->second;
  for (const BackgroundPtr& bg : PremadeBackgrounds)
    if (bg->guid == id) return bg;
  Warning("background " + id.ToString() + " not found");
  return nullptr;
}

ScenePtr DataManager::GetScene(const Guid& id) const {
  if (auto it = sceneTable.find(id); it != sceneTable.end()) return it->second;
  Warning("scene " + id.ToString() + " not found");
  return nullptr;
}

// Null can mean an unknown name or a known frame without an image; callers have to handle both
// alike.
engine::TexturePtr DataManager::GetTexture(const std::string& name) const {
  auto it = textureTable.find(name);
  return it == textureTable.end() ? nullptr : it->second;
}

engine::AudioClipPtr DataManager::GetAudioClip(const std::string& name) const {
  auto it = sfxTable.find(name);
  return it == sfxTable.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Creating and duplicating

CharacterPtr DataManager::NewCharacter() {
  // The new record is not in customCharacters yet, but its four images already are in
  // textureTable, where GetTexture finds them.
  auto c = std::make_shared<CharacterData>();
  c->guid = Guid::NewGuid();
  c->name = "New Character";
  const engine::TexturePtr pictures[4] = {m_defaultChar.texStand1, m_defaultChar.texStand2, m_defaultChar.texWalk1,
                                          m_defaultChar.texWalk2};
  for (int i = 0; i < 4; ++i) {
    c->frames[size_t(i)] = CharacterFrameName(c->guid, i);
    auto image = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
    // If the default picture is absent or has another size, nothing is copied and the frame stays
    // as Create made it.
    CopyPixels(pictures[i], image);
    image->Apply();
    textureTable[c->frames[size_t(i)]] = image;
  }
  return c;
}

// Registers the character in the table and at the end of the list, in memory only; nothing reaches
// the disk until SaveCharacter.
CharacterPtr DataManager::CreateNewCustomCharacter() {
  CharacterPtr c = NewCharacter();
  customCharacters[c->guid] = c;
  sortedCharacterList.push_back(c->guid);
  return c;
}

// As with characters, this stays in memory until SaveBackground writes it.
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
  // Gives the tile its first frame. CreateNewTileFrame saves the tile as well, so unlike a new
  // character or background a new tile is written to disk at once.
  CreateNewTileFrame(*tile, nullptr);
  return tile;
}

engine::TexturePtr DataManager::CreateNewTileFrame(TileData& tile, const engine::Texture* image) {
  const std::string frame = Guid::NewGuid().ToString();
  tile.frames.push_back(frame);
  auto texture = engine::Texture::Create(FRAME_SIZE, FRAME_SIZE);
  // A null or wrongly sized image is ignored, and the new frame stays as Create made it.
  if (image && image->width() == FRAME_SIZE && image->height() == FRAME_SIZE) texture->CopyFrom(*image);
  texture->Apply();
  // Must come before SaveTile: WriteFrame looks the image up by name and quietly skips a frame
  // that has none.
  textureTable[frame] = texture;
  SaveTile(&tile);
  return texture;
}

// Adds the scene to the table but to no story and no file; listing it in a story and saving both
// is left to the caller.
ScenePtr DataManager::CreateNewScene() {
  auto scene = std::make_shared<SceneData>();
  scene->guid = Guid::NewGuid();
  scene->name = "New Scene";
  sceneTable[scene->guid] = scene;
  return scene;
}

CharacterPtr DataManager::DuplicateCharacter(const CharacterData& source) {
  // Copied up front, so the rest does not depend on `source` staying unchanged while new records
  // are added.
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
      // The copy began with the default character's pictures, so without this clearing it would
      // show one of them where the source has none.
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

  // Maps each source tile to its copy, so the drawn cells can be pointed at the new tiles below.
  std::unordered_map<Guid, Guid, GuidHash> newIds;
  for (const Guid& sourceId : tileset) {
    auto it = tileTable.find(sourceId);
    if (it == tileTable.end()) {
      Error("Failed to find tile " + sourceId.ToString() + " of background " + source.guid.ToString());
      // The tile gets no entry in newIds, so the cells that used it stay empty in the copy.
      continue;
    }
    const TilePtr sourceTile = it->second;
    TilePtr tile = CreateNewTile();
    copy->tileset.push_back(tile->guid);
    for (size_t k = 0; k < sourceTile->frames.size(); ++k) {
      // CreateNewTile already made frame 0, so it is reused; a source with three frames needs two
      // more.
      engine::TexturePtr target = k == 0 ? GetTexture(tile->frames[0]) : CreateNewTileFrame(*tile, nullptr);
      CopyPixels(GetTexture(sourceTile->frames[k]), target);
    }
    // Frames were saved as they were created, before their pixels were copied in; this save writes
    // the real pictures.
    SaveTile(tile.get());
    newIds[sourceId] = tile->guid;
  }
  // Bounded by both grids, since the two lists may differ in length.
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

bool DataManager::WriteFrame(const std::string& folder, const std::string& frameName, const std::string& fileName) {
  // A skipped frame counts as success, here and below where there is no image, so false means that
  // a file write failed. One odd name does not stop the whole document from being saved.
  if (!engine::Files::IsPlainFileName(frameName)) {
    Warning("Not writing frame image " + frameName + ": not a plain file name");
    return true;
  }
  engine::TexturePtr texture = GetTexture(frameName);
  if (!texture) return true;  // no image, nothing to store
  texture->Apply();
  return engine::Files::WriteBytes(Join(folder, fileName), texture->GetRawData());
}

bool DataManager::SaveCharacter(const CharacterData& c) {
  engine::Files::CreateDirectory(characterFolderPath);
  engine::Files::CreateDirectory(characterFrameDataPath);
  bool ok = true;
  // The call stands left of `ok`, so each frame is still attempted after an earlier one failed;
  // the other way round, && would skip it.
  for (const std::string& frame : c.frames) ok = WriteFrame(characterFrameDataPath, frame, frame) && ok;
  // The document goes last and only when the frames were written, so a failed frame leaves the
  // previous document file in place instead of one naming a picture that was not stored.
  return ok && engine::Files::WriteText(Join(characterFolderPath, c.guid.ToString() + ".character"), FileFormat::Write(c));
}

// Writes the background alone; its tiles have files of their own and go through SaveTile.
bool DataManager::SaveBackground(const BackgroundData& bg) {
  engine::Files::CreateDirectory(backgroundFolderPath);
  engine::Files::CreateDirectory(backgroundTileFolderPath);
  return engine::Files::WriteText(Join(backgroundFolderPath, bg.guid.ToString() + ".json"), FileFormat::Write(bg));
}

bool DataManager::SaveTile(const TileData* tile) {
  // A null tile is a programming error and throws, while failed writes are reported through the
  // return value.
  if (!tile) throw std::invalid_argument("tile");
  engine::Files::CreateDirectory(backgroundTileFrameFolderPath);
  bool ok = true;
  for (const std::string& frame : tile->frames) ok = WriteFrame(backgroundTileFrameFolderPath, frame, frame + ".txt") && ok;
  return ok &&
         engine::Files::WriteText(Join(backgroundTileFolderPath, tile->guid.ToString() + ".json"), FileFormat::Write(*tile));
}

bool DataManager::SaveStory(const StoryPtr& story) {
  if (!story) {
    Error("Story cannot be null");
    return false;
  }
  // A story from NewStory is in neither the list nor the table; its first save enters it in both.
  // Later saves find it there and just write the file.
  if (std::find(sortedStoryList.begin(), sortedStoryList.end(), story) == sortedStoryList.end())
    sortedStoryList.push_back(story);
  if (!storyTable.count(story->guid)) storyTable[story->guid] = story;
  engine::Files::CreateDirectory(storyFolderPath);
  return engine::Files::WriteText(Join(storyFolderPath, story->guid.ToString() + ".story"), FileFormat::Write(*story));
}

// Writes the file without touching sceneTable, so the scene must have been registered by
// CreateNewScene or by loading.
bool DataManager::SaveScene(const SceneData& scene) {
  engine::Files::CreateDirectory(sceneFolderPath);
  return engine::Files::WriteText(Join(sceneFolderPath, scene.guid.ToString() + ".scene"), FileFormat::Write(scene));
}

// ---------------------------------------------------------------------------------------------
// Deleting. Each copies what it needs first: the record may be owned by the table it leaves.
// Stored references are not trusted: a hand-edited file may name another document's frames,
// tiles or scenes, which stay.

bool DataManager::IsFrameNamed(const std::string& frame) const {
  // Looks through the loaded documents, including the one being deleted if it is still there.
  // Callers therefore remove their own record or frame entry first, or the frame would seem to be
  // in use.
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
  // The scope that finds m_trashing empty takes charge; a nested one leaves the first document's
  // id in place, so all files end up in one trash folder. The id must not be empty, or Discard
  // would delete files for good.
  TrashScope(DataManager& dm, const Guid& document) : m_dm(dm), m_outer(dm.m_trashing.IsEmpty()) {
    if (m_outer) m_dm.m_trashing = document;
  }
  ~TrashScope() {
    // Running in the destructor covers the early returns too, so a failed deletion does not leave
    // m_trashing set for the next one.
    if (!m_outer) return;
    m_dm.m_trashing = Guid::Empty();
    m_dm.m_trash.Purge();
  }
  TrashScope(const TrashScope&) = delete;
  TrashScope& operator=(const TrashScope&) = delete;

 private:
  DataManager& m_dm;
  bool m_outer;
};

bool DataManager::Discard(const std::string& path) {
  // Outside a TrashScope files are deleted for good, as when DeleteTile or DeleteScene is called
  // by itself.
  if (m_trashing.IsEmpty()) return engine::Files::Delete(path);
  // Nothing to move counts as success, so a document that was never saved can still be deleted.
  if (!engine::Files::Exists(path)) return true;
  return m_trash.Discard(m_trashing, path);
}

// Deletes the frame's file and image unless a loaded document still names the frame.
void DataManager::DeleteFrame(const std::string& folder, const std::string& frame, const std::string& fileName) {
  if (IsFrameNamed(frame)) {
    Warning("Keeping frame " + frame + ": another document names it");
    return;
  }
  // Without a plain name no file was written for the frame, so just its image is dropped.
  if (engine::Files::IsPlainFileName(frame)) Discard(Join(folder, fileName));
  textureTable.erase(frame);
}

bool DataManager::DeleteCharacter(const CharacterData& c) {
  const Guid id = c.guid;
  const std::array<std::string, 4> frames = c.frames;
  // A user character that shares a built-in id may go; the lookups then find the built-in one
  // again.
  if (IsCharacterPremade(id) && !customCharacters.count(id)) {
    Error("Built-in character " + id.ToString() + " cannot be deleted");
    return false;
  }
  TrashScope trash(*this, id);
  // Moves the file before any record changes, so on failure the character is still fully loaded.
  if (!Discard(Join(characterFolderPath, id.ToString() + ".character"))) return false;
  customCharacters.erase(id);
  sortedCharacterList.erase(std::remove(sortedCharacterList.begin(), sortedCharacterList.end(), id),
                            sortedCharacterList.end());
  // Comes after the record has left customCharacters; before that, IsFrameNamed would find this
  // very character and keep the frames.
  for (const std::string& frame : frames) DeleteFrame(characterFrameDataPath, frame, frame);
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
  if (!Discard(Join(backgroundFolderPath, id.ToString() + ".json"))) return false;
  // Has to precede the loop over tiles, because DeleteTile refuses a tile that a background in
  // this table still lists.
  backgroundTable.erase(id);
  sortedBGList.erase(std::remove(sortedBGList.begin(), sortedBGList.end(), id), sortedBGList.end());
  for (const Guid& tileId : tileset) {
    auto it = tileTable.find(tileId);
    if (it == tileTable.end()) {
      Error("Failed to find tile " + tileId.ToString() + " of background " + id.ToString());
      continue;
    }
    // Holds its own reference while DeleteTile erases the table entry. The result is not checked:
    // a tile that another background lists stays, and this background is deleted all the same.
    const TilePtr tile = it->second;
    DeleteTile(*tile);
  }
  return true;
}

bool DataManager::DeleteTile(const TileData& tile) {
  const Guid id = tile.guid;
  const std::vector<std::string> frames = tile.frames;
  // Built-in tiles share tileTable with the user's, so they are recognised here before anything is
  // touched.
  if (IsTilePremade(id)) {
    Error("Built-in tile " + id.ToString() + " cannot be deleted");
    return false;
  }
  // Backgrounds may share a tile, so it goes only when none of them lists it. DeleteBackground
  // removes its own entry before calling here.
  for (const auto& [bgId, bg] : backgroundTable)
    if (std::find(bg->tileset.begin(), bg->tileset.end(), id) != bg->tileset.end()) {
      Warning("Keeping tile " + id.ToString() + ": background " + bgId.ToString() + " lists it");
      return false;
    }
  if (!Discard(Join(backgroundTileFolderPath, id.ToString() + ".json"))) return false;
  tileTable.erase(id);
  for (const std::string& frame : frames) DeleteFrame(backgroundTileFrameFolderPath, frame, frame + ".txt");
  return true;
}

bool DataManager::DeleteTileFrame(TileData& tile, int frame) {
  if (frame < 0 || size_t(frame) >= tile.frames.size()) {
    Error("Invalid tile frame " + std::to_string(frame) + " of tile " + tile.guid.ToString());
    return false;
  }
  const std::string name = tile.frames[size_t(frame)];
  // Taken out in memory first, so that SaveTile writes the shorter list.
  tile.frames.erase(tile.frames.begin() + frame);
  // The file goes only once the tile on disk no longer names it.
  if (!SaveTile(&tile)) {
    // Puts the name back at its old index, so memory matches the tile file again.
    tile.frames.insert(tile.frames.begin() + frame, name);
    return false;
  }
  // The file stays if another loaded document names the frame or this tile lists it a second time.
  if (engine::Files::IsPlainFileName(name) && !IsFrameNamed(name))
    engine::Files::Delete(Join(backgroundTileFrameFolderPath, name + ".txt"));
  return true;
}

bool DataManager::DeleteStory(const StoryData& story) {
  const Guid id = story.guid;
  const std::vector<Guid> scenes = story.scenes;
  TrashScope trash(*this, id);
  if (!Discard(Join(storyFolderPath, id.ToString() + ".story"))) return false;
  // Must happen before the scenes are deleted, since DeleteScene keeps a scene that a story in
  // this table lists.
  storyTable.erase(id);
  // Matches by id rather than by pointer, as the list may hold another record object for the same
  // story.
  sortedStoryList.erase(std::remove_if(sortedStoryList.begin(), sortedStoryList.end(),
                                       [&](const StoryPtr& s) { return s->guid == id; }),
                        sortedStoryList.end());
  for (const Guid& sceneId : scenes) {
    auto it = sceneTable.find(sceneId);
    if (it == sceneTable.end()) continue;
    // Keeps the scene alive during the call, which erases its table entry while still holding a
    // reference to it.
    const ScenePtr scene = it->second;
    DeleteScene(*scene);
  }
  return true;
}

bool DataManager::DeleteScene(const SceneData& scene) {
  const Guid id = scene.guid;
  // A scene can be listed by more than one story; it is kept until the last of them lets go.
  for (const auto& [storyId, story] : storyTable)
    if (std::find(story->scenes.begin(), story->scenes.end(), id) != story->scenes.end()) {
      Warning("Keeping scene " + id.ToString() + ": story " + storyId.ToString() + " lists it");
      return false;
    }
  if (!Discard(Join(sceneFolderPath, id.ToString() + ".scene"))) return false;
  sceneTable.erase(id);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Reference checks

bool DataManager::CharacterExistsInStory(const CharacterData& c) const {
  // Goes by the stories' character lists, not by the actors in their scenes, and sees just the
  // stories in storyTable. A new story counts from its first save.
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
      // Follows each listed scene to its background; ids without a loaded scene are logged by
      // GetScene and passed over.
      ScenePtr scene = GetScene(sceneId);
      if (scene && scene->background == bg.guid) return true;
    }
  return false;
}

bool DataManager::TryDeleteBackground(const BackgroundData& bg) {
  if (BackgroundExistsInStory(bg)) return false;
  return DeleteBackground(bg);  // refuses a built-in one
}

// Changes the loaded scenes in memory; a caller that wants the change kept has to save them.
void DataManager::RemoveCharacterFromAllScenes(const StoryData& story, const Guid& c) {
  for (const Guid& sceneId : story.scenes)
    if (ScenePtr scene = GetScene(sceneId)) scene->actorData.Remove(c);
}

// ---------------------------------------------------------------------------------------------
// Pictures

engine::TexturePtr DataManager::CreateTexture(int width, int height, engine::ColorF clearColor) {
  auto texture = engine::Texture::Create(width, height, clearColor.To32());
  texture->Apply();
  return texture;
}

namespace {

// The background picture, with the first frame of each drawn tile from `firstFrame` (none: the
// cell shows the sky).
engine::TexturePtr ComposeBackground(const BackgroundData& bg,
                                     const std::function<engine::TexturePtr(const Guid& tile)>& firstFrame) {
  // Starts clear so that undrawn cells can be told apart and filled with the sky at the end.
  auto picture = engine::Texture::Create(kPictureSize, kPictureSize, Color32::Clear());
  for (int y = 0; y < GRID_SIZE; ++y)
    for (int x = 0; x < GRID_SIZE; ++x) {
      // Cells run row by row: x = 2, y = 1 is cell 13 + 2 = 15, and its pixels start at (26, 13).
      // A list shorter than the grid leaves the remaining cells empty.
      const size_t cell = size_t(y * GRID_SIZE + x);
      if (cell >= bg.drawnTiles.size() || bg.drawnTiles[cell].IsEmpty()) continue;
      engine::TexturePtr frame = firstFrame(bg.drawnTiles[cell]);
      if (!frame || frame->width() != FRAME_SIZE || frame->height() != FRAME_SIZE) continue;
      for (int py = 0; py < FRAME_SIZE; ++py)
        for (int px = 0; px < FRAME_SIZE; ++px)
          picture->SetPixel(x * FRAME_SIZE + px, y * FRAME_SIZE + py, frame->GetPixel(px, py));
    }
  // A pixel below full alpha becomes plain sky instead of a blend, so half-transparent tile pixels
  // do not show.
  for (Color32& p : picture->Pixels())
    if (p.a < 255) p = bg.skyColor;
  picture->Apply();
  return picture;
}

}  // namespace

engine::TexturePtr DataManager::CreateBackgroundTexture(const BackgroundData& bg) {
  return ComposeBackground(bg, [](const Guid& id) -> engine::TexturePtr {
    // This method is static, so the tiles come from the live store; without one the picture is all
    // sky.
    if (!Instance) return nullptr;
    auto tile = Instance->tileTable.find(id);
    if (tile == Instance->tileTable.end() || tile->second->frames.empty()) return nullptr;
    return Instance->GetTexture(tile->second->frames[0]);
  });
}

engine::TexturePtr DataManager::CreateSceneTexture(const SceneData& scene) const {
  auto picture = engine::Texture::Create(kPictureSize, kPictureSize, Color32::Clear());
  if (!scene.background.IsEmpty()) {
    // A background that no longer exists leaves the picture without one.
    if (BackgroundPtr bg = GetBackground(scene.background)) picture->CopyFrom(*CreateBackgroundTexture(*bg));
  }
  // Actors are laid over the picture in the order of actorData, so a later one covers an earlier
  // one. Those not in the scene are left out, as are those without a first frame.
  for (const auto& [id, actor] : scene.actorData) {
    if (!actor.inScene) continue;
    engine::TexturePtr frame = GetCharacterFrame(id, 0);
    if (!frame) continue;
    // Cells come from scene files and may be any int: wide arithmetic, clipped to the picture.
    const int64_t ox = int64_t(actor.startX) * FRAME_SIZE, oy = int64_t(actor.startY) * FRAME_SIZE;
    for (int py = 0; py < frame->height(); ++py)
      for (int px = 0; px < frame->width(); ++px) {
        const int64_t x = ox + px, y = oy + py;
        // Clips pixel by pixel, so an actor partly outside still shows its inner part. At startX =
        // -1 its x runs from -13 to -1 and nothing is drawn.
        if (x < 0 || y < 0 || x >= kPictureSize || y >= kPictureSize) continue;
        picture->SetPixel(int(x), int(y), Blend(frame->GetPixel(px, py), picture->GetPixel(int(x), int(y))));
      }
  }
  picture->Apply();
  return picture;
}

engine::TexturePtr DataManager::GetCharacterFrame(const Guid& charID, int index) const {
  // Checked before the lookup because the index goes straight into a four-element array.
  if (index < 0 || index > 3) {
    Error("Invalid frame number. Valid character frames are 0,1,2,3");
    return nullptr;
  }
  CharacterPtr c = GetCharacter(charID);
  if (!c) return nullptr;
  return GetTexture(c->frames[size_t(index)]);
}

// ---------------------------------------------------------------------------------------------
// Screen groups

void DataManager::LogSceneStack() const {
  std::string line = "scenes: ";
  for (auto it = sceneStack.rbegin(); it != sceneStack.rend(); ++it) line += *it + " ";
  Info(line);
}

void DataManager::GotoScene(const std::string& scene) {
  // Pushed before loading, so the stack already names the new group while it loads.
  sceneStack.push_back(scene);
  engine::App::LoadScreenGroup(scene);
  LogSceneStack();
}

void DataManager::GoBack() {
  // Going back needs two entries, the current group and the one before it.
  if (sceneStack.size() < 2) {
    Warning("Can't go back anymore!");
    return;
  }
  // Normally the top is the group on screen and is popped: A, B with B active loads A. After
  // PopScene the top may already be the target: A, B with C active loads B, and nothing more is
  // popped.
  if (engine::App::ActiveScreenGroup() == sceneStack.back()) sceneStack.pop_back();
  engine::App::LoadScreenGroup(sceneStack.back());
  LogSceneStack();
}

// Forgets the newest entry without changing the screen, so a later GoBack skips that group.
void DataManager::PopScene() {
  if (!sceneStack.empty()) sceneStack.pop_back();
}

void DataManager::ClearSceneStack() { sceneStack.clear(); }

void DataManager::GotoCharacterBrowse() {
  // One browse group serves both characters and backgrounds, so the type must be set before it
  // loads.
  OpenFileType = FileType::Character;
  GotoScene(SCENE_ASSET_BROWSE);
}

void DataManager::GotoBackgroundBrowse() {
  OpenFileType = FileType::Background;
  GotoScene(SCENE_ASSET_BROWSE);
}

void DataManager::GotoStoryBrowse() { GotoScene(SCENE_STORY_BROWSE); }

void DataManager::GotoStoryEditor() {
  // Clears the flag that GotoNewStory sets, so it is not carried over from an earlier new story.
  InitialSelection = false;
  GotoScene(SCENE_STORY_EDITOR);
}

StoryPtr DataManager::NewStory() {
  auto story = std::make_shared<StoryData>();
  story->guid = Guid::NewGuid();
  story->name = "New Story";
  return story;
}

void DataManager::GotoNewStory() {
  // The new story is held by OpenStory alone; it joins the story list with its first SaveStory.
  OpenStory = NewStory();
  InitialSelection = true;
  GotoScene(SCENE_CHARACTER_SELECT);
}

// ---------------------------------------------------------------------------------------------
// The trash

namespace {

// Where a document whose file carries `time` goes among `ids` in the oldest-first order of
// their files (`timeOf` gives a file's time; none for an id without one, which stays before).
template <class List, class TimeOf>
void InsertByTime(List& list, typename List::value_type item, int64_t time, const TimeOf& timeOf) {
  // Finds the first entry with a later time and inserts before it, or at the end if there is none.
  // With times 10, none and 30, an item of time 20 lands just before 30. Equal times put the new
  // item after the existing one.
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& other) {
    std::optional<int64_t> t = timeOf(other);
    return t && *t > time;
  });
  list.insert(at, std::move(item));
}

// File times of the documents of one folder, by file name.
using FileTimeTable = std::unordered_map<std::string, int64_t>;
FileTimeTable FileTimes(const std::string& folder, const std::string& pattern) {
  FileTimeTable times;
  for (const auto& entry : engine::Files::List(folder, pattern)) times[entry.name] = entry.createdNs;
  return times;
}

std::optional<int64_t> TimeOf(const FileTimeTable& times, const std::string& file) {
  auto t = times.find(file);
  // An empty result stands for a document without a file in the folder, such as one not saved yet.
  return t == times.end() ? std::nullopt : std::optional<int64_t>(t->second);
}

}  // namespace

std::vector<Trash::Entry> DataManager::GetTrash(TrashKind kind) const {
  std::vector<Trash::Entry> out;
  for (Trash::Entry& e : m_trash.List())
    if (e.kind == kind) out.push_back(std::move(e));
  return out;
}

bool DataManager::RestoreFromTrash(const Guid& id) {
  std::optional<Trash::Entry> entry;
  // The entry is taken before PutBack, because its kind is needed afterwards to choose what to
  // load.
  for (Trash::Entry& e : m_trash.List())
    if (e.id == id) entry = std::move(e);
  if (!entry) {
    Error("Nothing in the trash for " + id.ToString());
    return false;
  }
  // The files must be back in their folders first, as everything below reads them from there.
  if (!m_trash.PutBack(id)) return false;

  const std::string text = id.ToString();
  if (entry->kind == TrashKind::Character) {
    const std::string file = text + ".character";
    CharacterPtr c = LoadCharacterFile(Join(characterFolderPath, file));
    if (!c) return false;
    // Listed after the return, so the table includes the restored file and the at() below finds
    // it. The list then has the place the next start would give it.
    const auto times = FileTimes(characterFolderPath, "*.character");
    InsertByTime(sortedCharacterList, c->guid, times.at(file),
                 [&](const Guid& other) { return TimeOf(times, other.ToString() + ".character"); });
  } else if (entry->kind == TrashKind::Background) {
    const std::string file = text + ".json";
    BackgroundPtr bg = ReadDocumentFile<BackgroundData>(Join(backgroundFolderPath, file), "background", FileFormat::ReadBackground);
    if (!bg) return false;
    // Loads tiles and their frames before the background is registered. A tile that stayed behind
    // because another background lists it is simply read again, and one that cannot be read is
    // logged without stopping the restore.
    for (const Guid& tileId : bg->tileset) LoadTileFile(Join(backgroundTileFolderPath, tileId.ToString() + ".json"));
    backgroundTable[id] = bg;
    const auto times = FileTimes(backgroundFolderPath, "*.json");
    InsertByTime(sortedBGList, id, times.at(file),
                 [&](const Guid& other) { return TimeOf(times, other.ToString() + ".json"); });
  } else {
    const std::string file = text + ".story";
    StoryPtr story = ReadDocumentFile<StoryData>(Join(storyFolderPath, file), "story", FileFormat::ReadStory);
    if (!story) return false;
    for (const Guid& sceneId : story->scenes) {
      const std::string scenePath = Join(sceneFolderPath, sceneId.ToString() + ".scene");
      // A story may list scenes that have no file; checking first skips them without an error in
      // the log.
      if (!engine::Files::Exists(scenePath)) continue;
      if (ScenePtr scene = ReadDocumentFile<SceneData>(scenePath, "scene", FileFormat::ReadScene)) sceneTable[sceneId] = scene;
    }
    storyTable[id] = story;
    const auto times = FileTimes(storyFolderPath, "*.story");
    InsertByTime(sortedStoryList, story, times.at(file), [&](const StoryPtr& other) {
      // The list holds pointers, so a null entry is treated like one without a file time.
      return other ? TimeOf(times, other->guid.ToString() + ".story") : std::nullopt;
    });
  }
  return true;
}

// Reads from the entry's trash folder and enters no document or texture in the tables, so showing
// a preview does not bring a deleted document back into lookups.
engine::TexturePtr DataManager::CreateTrashPicture(const Trash::Entry& entry) const {
  const std::string characters = Join(entry.folder, "myCharacters");
  const std::string tiles = Join(Join(entry.folder, "myBackgrounds"), "tiles");
  auto read = [&](auto reader, const std::string& path) {
    std::optional<std::string> text = engine::Files::ReadText(path, MAX_DOCUMENT_BYTES);
    // Passes no error pointer, so a file that cannot be read or parsed just means no picture,
    // without a log line from here.
    return text ? reader(*text, nullptr) : nullptr;
  };
  switch (entry.kind) {
    case TrashKind::Character:
      // The name follows from the id and the index, so the character file itself need not be read.
      return LoadFrameFile(Join(characters, "images"), CharacterFrameName(entry.id, 0));
    case TrashKind::Background: {
      BackgroundPtr bg = read(FileFormat::ReadBackground, Trash::DocumentPath(entry.folder, entry.kind, entry.id));
      if (!bg) return nullptr;
      return ComposeBackground(*bg, [&](const Guid& tileId) -> engine::TexturePtr {
        // Runs for each drawn cell and reads the tile and its frame from the trash folder each
        // time. A tile that was kept because another background lists it is not there, and its
        // cells show the sky.
        TilePtr tile = read(FileFormat::ReadTile, Join(tiles, tileId.ToString() + ".json"));
        if (!tile || tile->frames.empty() || !engine::Files::IsPlainFileName(tile->frames[0])) return nullptr;
        return LoadFrameFile(Join(tiles, "images"), tile->frames[0] + ".txt");
      });
    }
    case TrashKind::Story: {
      StoryPtr story = read(FileFormat::ReadStory, Trash::DocumentPath(entry.folder, entry.kind, entry.id));
      // A story is shown by its first character, taken from the loaded tables and not from the
      // trash, since deleting a story leaves its characters alone. If that character is gone,
      // there is no picture.
      if (!story || story->characters.empty() || !GetCharacter(story->characters[0])) return nullptr;
      return GetCharacterFrame(story->characters[0], 0);
    }
  }
  return nullptr;
}

}  // namespace data
