/*
 * Builds and ends the single asset store and answers lookups by id or name. Create makes a store
 * only while Instance is null; the constructor then works out the paths, makes the folders and
 * runs the loaders that fill the tables, since each stage uses what the last one left. Lookups
 * read those tables without changing them and give nullptr on a miss, logging it for characters,
 * backgrounds and scenes but not for textures and clips. Stories, scenes, the open document and
 * the screen history are static, so DestroyInstance resets them by hand.
 */
#include "data/DataManager.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Log::Error;
using engine::Log::Warning;

// These outlive a store object. DestroyInstance puts each of them back to the value given here, so
// a static added here needs a line there too.
DataManager* DataManager::Instance = nullptr;
DataManager::Table<StoryData> DataManager::storyTable;
DataManager::Table<SceneData> DataManager::sceneTable;
StoryPtr DataManager::OpenStory;
ScenePtr DataManager::OpenScene;
Guid DataManager::OpenFile;
int DataManager::CharacterIndex = 0;
FileType DataManager::OpenFileType = FileType::Character;
bool DataManager::InitialSelection = false;
std::vector<std::string> DataManager::sceneStack;

// ---------------------------------------------------------------------------------------------
// Creation

DataManager* DataManager::Create(PremadeCharacter defaultChar, std::vector<PremadeCharacter> premadeChars) {
  // A second store would load nothing and go away at once; the live one is what callers want.
  if (Instance) return Instance;
  auto* dm = new DataManager(std::move(defaultChar), std::move(premadeChars));
  return dm;
}

void DataManager::DestroyInstance() {
  // Deleting null does nothing, so this may run with no store alive. The destructor has normally
  // cleared Instance already.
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
  // A function-local static is initialised once per process, so stores made again after
  // DestroyInstance do not register the reset a second time.
  static const bool resettable = (engine::OnResetAppState(&DataManager::DestroyInstance), true);
  (void)resettable;
  // Set before the loading starts, so code reached from the loaders already finds this store
  // through Instance.
  Instance = this;
  BuildPaths();
  PrepareFolders();
  textureTable.clear();
  LoadCharacters();
  LoadBackgrounds();
  LoadStories();
  SweepTrash();
  LoadSounds();
  LoadRecordedSounds();
  sceneStack.clear();
  // The history starts with the group now active, so its top is valid before the first change of
  // screen.
  sceneStack.push_back(engine::App::ActiveScreenGroup());
  engine::App::SetTargetFrameRate(60);
}

DataManager::~DataManager() {
  if (Instance == this) Instance = nullptr;
}

void DataManager::BuildPaths() {
  const std::string root = engine::Files::DataPath();
  m_files = StorageLayout(root);
  characterFolderPath = m_files.Folder(DocumentKind::Character);
  characterFrameDataPath = m_files.PictureFolder(DocumentKind::Character);
  backgroundFolderPath = m_files.Folder(DocumentKind::Background);
  backgroundTileFolderPath = m_files.Folder(DocumentKind::Tile);
  backgroundTileFrameFolderPath = m_files.PictureFolder(DocumentKind::Tile);
  storyFolderPath = m_files.Folder(DocumentKind::Story);
  sceneFolderPath = m_files.Folder(DocumentKind::Scene);
  m_trash = Trash(root);
}

// Every folder is made at start-up. A save killed part-way leaves its temporary file behind;
// nothing else removes it. The load's one listing of each document folder removes them there;
// the picture folders, which the load never lists, are swept here.
void DataManager::PrepareFolders() const {
  for (const std::string& folder : m_files.Folders()) engine::Files::CreateDirectory(folder);
  for (DocumentKind kind : {DocumentKind::Character, DocumentKind::Tile})
    engine::Files::RemoveTemporaryLeftovers(m_files.PictureFolder(kind));
}

std::string DataManager::CharacterFrameName(const Guid& character, int index) {
  return character.ToString() + "_" + std::to_string(index) + ".frame";
}

// ---------------------------------------------------------------------------------------------
// Lookups

CharacterPtr DataManager::GetCharacter(const Guid& id) const {
  // User characters are searched first, so one that shares an id with a built-in character hides
  // it.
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

// tileTable mixes user and built-in tiles, so a built-in one is told apart by a built-in
// background listing it.
bool DataManager::IsTilePremade(const Guid& id) const {
  for (const BackgroundPtr& bg : PremadeBackgrounds)
    if (std::find(bg->tileset.begin(), bg->tileset.end(), id) != bg->tileset.end()) return true;
  return false;
}

BackgroundPtr DataManager::GetBackground(const Guid& id) const {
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

engine::TexturePtr DataManager::GetTexture(const std::string& name) const {
  // find leaves the table as it is on a miss, where operator[] would add an empty entry.
  auto it = textureTable.find(name);
  return it == textureTable.end() ? nullptr : it->second;
}

engine::AudioClipPtr DataManager::GetAudioClip(const std::string& name) const {
  auto it = sfxTable.find(name);
  return it == sfxTable.end() ? nullptr : it->second;
}

}  // namespace data
