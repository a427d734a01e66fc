#pragma once
// The asset store: owns every document, frame image and built-in sound of the run, loads them
// all at start-up, offers the lookups, the document lifecycle (create, duplicate, save, delete,
// reference checks), the pictures that stand for whole documents, and the class-wide
// open-document state and screen-group history that screens hand over through.
//
// Single instance. Create() makes the store and loads everything when there is none; when one
// already exists (the store's object placed again in a later screen group) it loads nothing and
// returns the live Instance, whose tables are untouched. DestroyInstance() ends the store
// (tests) and resets the class-wide state.
//
// Files go where StorageLayout says. DataManager.cpp holds creation and the lookups; the rest
// is split by concern into DataManagerLoad, Save (creating, duplicating, saving), Delete (with
// the reference checks), Trash, Pictures and Navigation (screen groups).
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/DocumentModel.h"
#include "data/StorageLayout.h"
#include "data/Trash.h"
#include "engine/Audio.h"
#include "engine/BackgroundWriter.h"
#include "engine/Color.h"
#include "engine/Texture.h"

namespace data {

class DataManager {
 public:
  // Screen-group names.
  static inline const std::string SCENE_ASSET_BROWSE = "AssetBrowse";
  static inline const std::string SCENE_CHARACTER_EDITOR = "CharacterEditor";
  static inline const std::string SCENE_BACKGROUND_EDITOR = "BackgroundEditor";
  static inline const std::string SCENE_MAIN_MENU = "MainMenu";
  static inline const std::string SCENE_TILE_EDITOR = "TileEditor";
  static inline const std::string SCENE_PIXEL_EDITOR = "PixelEditor";
  static inline const std::string SCENE_STORY_EDITOR = "StoryEditor";
  static inline const std::string SCENE_SCENE_EDITOR = "SceneEditor";
  static inline const std::string SCENE_STORY_BROWSE = "StoryBrowse";
  static inline const std::string SCENE_CHARACTER_SELECT = "CharacterSelect";
  static inline const std::string SCENE_CODE_EDITOR = "CodeEditor";

  // A document file larger than this is not read (far above any document the editors make).
  static constexpr size_t MAX_DOCUMENT_BYTES = size_t(64) << 20;  // 64 MB

  template <class T>
  using Table = std::unordered_map<Guid, std::shared_ptr<T>, GuidHash>;

  static DataManager* Instance;

  static DataManager* Create(PremadeCharacter defaultChar, std::vector<PremadeCharacter> premadeChars);
  static void DestroyInstance();

  ~DataManager();
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

 private:
  PremadeCharacter m_defaultChar;
  std::vector<PremadeCharacter> m_premadeChars;

 public:
  std::vector<BackgroundPtr> PremadeBackgrounds;  // built-in, in background-list order

  std::string characterFolderPath;
  std::string characterFrameDataPath;
  std::string backgroundFolderPath;
  std::string backgroundTileFolderPath;
  std::string backgroundTileFrameFolderPath;
  std::string storyFolderPath;
  std::string sceneFolderPath;

  std::vector<Guid> sortedBGList;  // user backgrounds, oldest file first
  Table<BackgroundData> backgroundTable;
  Table<TileData> tileTable;  // user and built-in
  std::vector<Guid> sortedCharacterList;  // user characters, oldest file first
  Table<CharacterData> customCharacters;
  Table<CharacterData> premadeCharacterTable;
  std::vector<Guid> premadeCharacterList;  // the keys of premadeCharacterTable in template order
  // Every frame image by frame name; a name may map to nullptr (no image to draw).
  std::unordered_map<std::string, engine::TexturePtr> textureTable;
  static Table<StoryData> storyTable;
  static Table<SceneData> sceneTable;
  std::unordered_map<std::string, engine::AudioClipPtr> sfxTable;
  std::vector<StoryPtr> sortedStoryList;
  // Recorded sounds, oldest file first, with their samples and clips (DataManagerSounds.cpp).
  struct RecordedAudio {
    engine::AudioClipPtr clip;  // holds the samples; never null
    const std::vector<int16_t>& samples() const { return clip->samples(); }
  };
  std::vector<Guid> sortedSoundList;
  Table<SoundData> soundTable;
  std::unordered_map<Guid, RecordedAudio, GuidHash> soundAudio;
  // Counts the documents an import brought in: a list shown before one loads again.
  uint64_t documentsBroughtIn = 0;

  // --- open-document state, handed from screen to screen; never saved --------------------
  static StoryPtr OpenStory;
  static ScenePtr OpenScene;
  static Guid OpenFile;
  static int CharacterIndex;
  static FileType OpenFileType;
  static bool InitialSelection;

  // Screen-group history, top = back().
  static std::vector<std::string> sceneStack;

  // --- lookups ---------------------------------------------------------------------------
  CharacterPtr GetCharacter(const Guid& id) const;
  bool IsCharacterPremade(const Guid& id) const;
  bool IsBackgroundPremade(const Guid& id) const;
  bool IsTilePremade(const Guid& id) const;  // listed by a built-in background
  BackgroundPtr GetBackground(const Guid& id) const;
  ScenePtr GetScene(const Guid& id) const;
  // nullptr both for a name without an image and for a name the table does not hold.
  engine::TexturePtr GetTexture(const std::string& name) const;
  engine::AudioClipPtr GetAudioClip(const std::string& name) const;
  SoundPtr GetSound(const Guid& id) const;  // nullptr when there is none
  const RecordedAudio* GetSoundAudio(const Guid& id) const;
  // What a sound block plays: its recorded sound when it names one this store holds, else the
  // built-in sound of its "Text"; nullptr for none.
  engine::AudioClipPtr ClipOf(const CommandData& command) const;

  // --- creating (nothing here saves unless it says so) -----------------------------------
  CharacterPtr CreateNewCustomCharacter();
  BackgroundPtr CreateNewCustomBackground();
  TilePtr CreateNewTile();  // saves the tile (through CreateNewTileFrame)
  // Appends a new frame to the tile, optionally a copy of `image`, and saves the tile.
  engine::TexturePtr CreateNewTileFrame(TileData& tile, const engine::Texture* image = nullptr);
  ScenePtr CreateNewScene();
  // A new story: new GUID, "New Story", no characters or scenes. Not saved and not registered;
  // the story editor stores it when it first opens it.
  static StoryPtr NewStory();

  // Copies of a document: own GUIDs, frame names, images and (for backgrounds) tiles, named
  // "Copy of " + the source's name. Both copies are saved, tiles included.
  CharacterPtr DuplicateCharacter(const CharacterData& source);
  BackgroundPtr DuplicateBackground(const BackgroundData& source);

  // --- saving: atomic per file, through the background writer (engine/BackgroundWriter.h) --
  // A document is written after the frame files it names, and only when they were all
  // written, so a document on disk never names a frame that is not there. False when a file
  // could not be written (logged); with the writer on its thread, and in a browser page (whose
  // storage answers later), that is known only later, and goes to WhenSavesFail.
  bool SaveCharacter(const CharacterData& c);
  bool SaveBackground(const BackgroundData& bg);
  // Throws std::invalid_argument naming "tile" when the tile is null.
  bool SaveTile(const TileData* tile);
  bool SaveTile(const TilePtr& tile) { return SaveTile(tile.get()); }
  bool SaveStory(const StoryPtr& story);  // registers a story saved for the first time
  bool SaveScene(const SceneData& scene);

  // A new recorded sound from `samples` (at most MAX_SOUND_SECONDS of them), named and coloured
  // as the next of the library's, stored: its audio first, then its document. nullptr, with
  // nothing kept, when it could not be handed to the writer.
  SoundPtr CreateSound(std::vector<int16_t> samples, int sampleRate = SOUND_RATE);
  // A whole sound under its own id (a story file's): stored as CreateSound stores one, and
  // listed last. False, with nothing kept, when it could not be handed to the writer.
  bool AddSound(const SoundPtr& sound, std::vector<int16_t> samples);
  // Stores the document only (a new name or colour): the audio never changes.
  bool SaveSound(const SoundData& sound);
  // A copy with its own id and audio, named "Copy of " + the source's name, stored.
  SoundPtr DuplicateSound(const SoundData& source);

  // --- deleting ----------------------------------------------------------------------------
  // The document file goes first and the files it names only after it went; false (logged),
  // with the document kept, when it could not be deleted or is refused. A frame, tile or
  // scene that another loaded document still names, and a built-in's tile or frame, stay.
  bool DeleteCharacter(const CharacterData& c);
  bool DeleteBackground(const BackgroundData& bg);
  bool DeleteTile(const TileData& tile);
  // Takes back a tile deleted with DeleteTile whose record and frame images (in frame order)
  // are still held, as the background editor's undo does: both go back into the tables and
  // the tile is saved. The background naming it is the caller's to save, after it.
  bool RestoreTile(const TilePtr& tile, std::span<const engine::TexturePtr> images);
  // Saves the tile without the frame, then deletes the frame's file; when the save fails the
  // tile keeps the frame and the file stays.
  bool DeleteTileFrame(TileData& tile, int frame);
  bool DeleteStory(const StoryData& story);
  bool DeleteScene(const SceneData& scene);
  bool DeleteSound(const SoundData& sound);  // into the trash, its audio with it

  // --- the trash -------------------------------------------------------------------------
  // DeleteCharacter, DeleteBackground (its tiles with it), DeleteStory (its scenes with it) and
  // DeleteSceneFromStory move the files into the trash instead of deleting them; a tile or
  // scene deleted on its own (DeleteTile, DeleteScene) is gone for good.
  // Takes the scene out of the story into the trash: the story is stored without it before the
  // scene's file goes. False (logged), the story and the scene as they were, when the trash
  // could not take it or the story could not be stored.
  bool DeleteSceneFromStory(const StoryPtr& story, const Guid& scene);
  // The deletions of one kind in the trash, newest first.
  std::vector<Trash::Entry> GetTrash(TrashKind kind) const;
  // Brings a deleted document back from the trash, files and tables, in its old place in the
  // listings (a scene into its story, at its index there, the story stored with it); false
  // (logged) when it could not come back: a scene whose story is gone, a file of it in the way.
  bool RestoreFromTrash(const Guid& id);

  // --- reference checks ------------------------------------------------------------------
  bool CharacterExistsInStory(const CharacterData& c) const;
  // Both false, deleting nothing, for a document used in a story, for a built-in one and when
  // the document's file could not be deleted.
  bool TryDeleteCharacter(const CharacterData& c);
  bool BackgroundExistsInStory(const BackgroundData& bg) const;
  bool TryDeleteBackground(const BackgroundData& bg);
  // Whether a sound block of a loaded scene names the recorded sound.
  bool SoundExistsInStory(const SoundData& sound) const;
  bool TryDeleteSound(const SoundData& sound);
  void RemoveCharacterFromAllScenes(const StoryData& story, const Guid& c);

  // --- pictures: each call makes a new picture owned by the caller -----------------------
  static engine::TexturePtr CreateTexture(int width, int height, engine::ColorF clearColor);
  static engine::TexturePtr CreateBackgroundTexture(const BackgroundData& bg);
  engine::TexturePtr CreateSceneTexture(const SceneData& scene) const;
  engine::TexturePtr GetCharacterFrame(const Guid& charID, int index) const;
  // A picture of a deleted document for the trash: a character's first frame, a background's
  // or a scene's picture, a story's first character; none when there is nothing to show.
  engine::TexturePtr CreateTrashPicture(const Trash::Entry& entry) const;
  // A recorded sound's picture: a rounded tile of its colour with its waveform in white, as
  // loud as each moment of it was, 16 x 16 pixels like the built-in sounds' pictures.
  static engine::TexturePtr CreateSoundPicture(Color32 color, std::span<const int16_t> samples);
  engine::TexturePtr CreateSoundPicture(const Guid& sound) const;  // none for an unknown one

  // --- screen groups -----------------------------------------------------------------------
  void GotoScene(const std::string& scene);
  void GoBack();
  void PopScene();
  void ClearSceneStack();
  void GotoCharacterBrowse();
  void GotoBackgroundBrowse();
  void GotoStoryBrowse();
  void GotoStoryEditor();
  void GotoNewStory();

  // Every save handed to the background writer since the last call that fails later runs
  // `failed` (once, on the main thread). The save-failed dialog hangs on this.
  void WhenSavesFail(std::function<void()> failed);

  // Frame name of a character's frame i: "<guid>_<i>.frame".
  static std::string CharacterFrameName(const Guid& character, int index);

 private:
  DataManager(PremadeCharacter defaultChar, std::vector<PremadeCharacter> premadeChars);

  void BuildPaths();
  // Makes the folders and sweeps them for what killed saves left.
  void PrepareFolders() const;
  // A frame's picture file under `files`; none, with a warning, when it cannot be read.
  static engine::TexturePtr LoadPicture(const StorageLayout& files, DocumentKind kind, const std::string& frame);
  // One user character or tile file into its table with its frame images (the listings are the
  // caller's); none, logged, when it cannot be read.
  CharacterPtr LoadCharacterFile(const std::string& path);
  TilePtr LoadTileFile(const std::string& path);
  // One document file read; none, logged, when it cannot be read.
  static BackgroundPtr ReadBackgroundFile(const std::string& path);
  static StoryPtr ReadStoryFile(const std::string& path);
  // One recorded sound's document and audio into the tables (the listing is the caller's);
  // none, logged, when either cannot be read.
  SoundPtr LoadSoundFile(const std::string& path);
  static ScenePtr ReadSceneFile(const std::string& path);
  void LoadCharacters();
  void LoadPremadeCharacters();
  void LoadBackgrounds();
  void LoadPremadeBackgrounds();
  void LoadStories();
  void LoadSounds();
  // The user's recorded sounds; an audio file whose document is not there (a save killed
  // between the two) goes.
  void LoadRecordedSounds();
  void LogSceneStack() const;
  bool IsFrameNamed(const std::string& frame) const;
  void DeleteFrame(DocumentKind kind, const std::string& frame);
  // A file of a document being deleted: into the trash while a trashed deletion is under way,
  // else deleted. A file that is not there is no error.
  bool Discard(const std::string& path);
  class TrashScope;
  // Whether the library holds a document (its trash entry is then not listed).
  Trash::LiveTest Live() const;
  // What a kill left in the trash, cleared at start-up.
  void SweepTrash();

  StorageLayout m_files;  // under the data folder
  Trash m_trash;
  Guid m_trashing;  // the document whose deletion goes into the trash, while it runs

  CharacterPtr NewCharacter();

  // --- storing ---------------------------------------------------------------------------
  // A save writes only what differs from what this run last stored: a frame picture whose
  // image was applied (Texture::Apply) since, a document whose text changed. Its files go to
  // the background writer as one batch, pictures before the document naming them.
  struct Batch {
    std::vector<engine::BackgroundWriter::File> files;
    std::vector<std::pair<std::string, uint64_t>> versions;  // frame name, image version
    std::vector<std::pair<std::string, std::string>> texts;  // document path, text
  };
  void AddPictures(Batch& batch, DocumentKind kind, std::span<const std::string> frames);
  void AddDocument(Batch& batch, DocumentKind kind, const Guid& id, std::string text);
  // Hands the batch over; false when it was written at once and failed.
  bool Store(Batch batch);
  // Before a file is deleted or moved: waits for the writes handed over before it; false when
  // they are not all written (then nothing may go).
  bool EarlierSavesWritten();
  // After a save (`saved` its result): waits for what it handed over; true when that is on the
  // disk, or when it handed over nothing (nothing had changed).
  bool WrittenNow(bool saved);
  void Forget(const std::string& path);  // the file is gone: its next save writes it again
  // A user frame's picture as read from its file: in the texture table, and stored as it is.
  void KeepLoaded(const std::string& frame, engine::TexturePtr picture);
  struct Stored {
    // What is on the disk, as this run wrote or read it; a write still on its way is not.
    std::unordered_map<std::string, uint64_t> versions;  // frame name -> image version
    std::unordered_map<std::string, std::string> texts;  // document path -> text
    uint64_t lastBatch = 0;
    // Handed over and not answered yet, with whom to tell of a failure (none yet: empty).
    std::map<uint64_t, std::function<void()>> pending;
    bool unheard = false;  // a failure came while nobody was there to tell; the next one told hears it
    uint64_t failures = 0;
    uint64_t lastHanded = 0;  // the batch the newest save handed over; 0: it handed over nothing
    bool lastHandedWritten = true;
  };
  // Shared with the writer's answers, which may come after the store is gone.
  std::shared_ptr<Stored> m_stored = std::make_shared<Stored>();
};

}  // namespace data
