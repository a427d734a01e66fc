/*
 * Moves files between the library and one folder per deleted document, using the same relative
 * path on both sides, so a single string finds a file in either place. The object keeps just two
 * paths; what the trash holds is worked out from disk on each call. EachEntry picks and orders the
 * entries for List and Purge, and Read fills in what List shows. PutBack asks OwnFiles what may
 * move and leaves the folder behind, so Forget has to follow it. Sweep walks the folders itself,
 * because it looks for those without a document.
 */
#include "data/Trash.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "data/StorageLayout.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Files::Join;
using engine::Files::Node;
using engine::Files::NodeBelow;
using engine::Log::Error;
using engine::Log::Warning;

namespace {

// EachEntry, Forget and Sweep probe these kinds. A kind left out would not be listed, and Sweep
// would take its folders for empty ones and remove them.
constexpr TrashKind kKinds[] = {TrashKind::Character, TrashKind::Background, TrashKind::Story, TrashKind::Scene,
                                TrashKind::Sound};
// Read limit for a place file: with a 36-character id and a 20-digit index, the text and its two
// line ends come to 58 bytes.
constexpr size_t kPlaceBytes = 64;

DocumentKind DocumentKindOf(TrashKind kind) {
  switch (kind) {
    case TrashKind::Character: return DocumentKind::Character;
    case TrashKind::Background: return DocumentKind::Background;
    case TrashKind::Story: return DocumentKind::Story;
    case TrashKind::Scene: return DocumentKind::Scene;
    case TrashKind::Sound: return DocumentKind::Sound;
  }
  return DocumentKind::Story;
}

// Paths from the data folder, which are also the paths in a trash folder.
const StorageLayout& Relative() {
  static const StorageLayout layout;
  return layout;
}

std::string EntryPath(const Guid& id) { return Join(Relative().TrashFolder(), id.ToString()); }

std::string DocumentOf(TrashKind kind, const Guid& id) { return Relative().DocumentPath(DocumentKindOf(kind), id); }

// The id a trash folder is named by: its own lowercase text, no other spelling.
std::optional<Guid> IdNaming(const std::string& name) {
  std::optional<Guid> id = Guid::Parse(name);
  // Other methods rebuild the folder's path from the id, so a name that parses but is spelled
  // otherwise, say in capitals, would lead them to a different folder.
  if (id && id->ToString() == name) return id;
  return std::nullopt;
}

std::shared_ptr<FileData> ReadDocument(TrashKind kind, std::string_view text) {
  switch (kind) {
    case TrashKind::Character: return FileFormat::ReadCharacter(text);
    case TrashKind::Background: return FileFormat::ReadBackground(text);
    case TrashKind::Story: return FileFormat::ReadStory(text);
    case TrashKind::Scene: return FileFormat::ReadScene(text);
    case TrashKind::Sound: return FileFormat::ReadSound(text);
  }
  return nullptr;
}

const char* Why(Node node) { return node == Node::Link ? "a link" : "not a regular file"; }

}  // namespace

// m_folder is computed from m_dataPath, which works because m_dataPath is declared first in the
// class; the parameter has been moved from by then.
Trash::Trash(std::string dataPath)
    : m_dataPath(std::move(dataPath)), m_folder(StorageLayout(m_dataPath).TrashFolder()) {}

bool Trash::Usable() const {
  const Node node = NodeBelow(m_dataPath, Relative().TrashFolder());
  if (node == Node::Folder) return true;
  // A missing trash folder gives no warning: nothing need have been deleted yet.
  if (node != Node::Missing) Warning("Not using the trash " + m_folder + ": " + (node == Node::Link ? "a link" : "not a folder"));
  return false;
}

bool Trash::Holds(const Entry& entry, const std::string& relative) {
  return NodeBelow(entry.folder, relative) == Node::File;
}

std::optional<std::string> Trash::ReadText(const Entry& entry, const std::string& relative, size_t maxBytes) const {
  if (!Holds(entry, relative)) return std::nullopt;
  return engine::Files::ReadText(Join(entry.folder, relative), maxBytes);
}

bool Trash::Discard(const Guid& document, const std::string& path) const {
  // Compares text only, without touching the disk. With data folder /d, /d/x/a.png gives x/a.png,
  // while /e/a.png gives ../e/a.png and is refused below.
  const std::string relative = std::filesystem::path(path).lexically_relative(m_dataPath).string();
  if (relative.empty() || relative.rfind("..", 0) == 0) {
    Error("Not in the data folder: " + path);
    return false;
  }
  const Node from = NodeBelow(m_dataPath, relative);
  if (from == Node::Link) {
    Warning("Not moving " + path + " into the trash: a link on the way");
    return false;
  }
  // A file that is already gone ends here too, so discarding the same path twice fails the second
  // time.
  if (from != Node::File) {
    Error("Failed to move " + path + " into the trash: not a regular file");
    return false;
  }
  const std::string into = Join(EntryPath(document), relative);
  const Node to = NodeBelow(m_dataPath, into);
  // A regular file already at the target does not stop the move; a link or a folder there does.
  if (to != Node::Missing && to != Node::File) {
    Warning("Not moving " + path + " into the trash: " + Join(m_dataPath, into) + " is " + Why(to));
    return false;
  }
  return engine::Files::Move(path, Join(m_dataPath, into));
}

bool Trash::WritePlace(const Guid& scene, const Guid& story, size_t index) const {
  // A layout rooted at the entry's folder gives a path that still starts at the data folder. It is
  // the same file that Read and Sweep look up from inside the entry.
  const std::string place = StorageLayout(EntryPath(scene)).PlacePath();
  const Node node = NodeBelow(m_dataPath, place);
  if (node != Node::Missing && node != Node::File) {
    Warning("Not writing " + Join(m_dataPath, place) + ": " + Why(node));
    return false;
  }
  if (!engine::Files::CreateDirectory(Join(m_dataPath, EntryPath(scene)))) {
    Error("Failed to make the trash folder of " + scene.ToString());
    return false;
  }
  return engine::Files::WriteText(Join(m_dataPath, place), story.ToString() + "\n" + std::to_string(index) + "\n");
}

void Trash::EachEntry(const LiveTest& live, const std::function<bool(Entry&)>& visit) const {
  if (!Usable()) return;
  std::vector<engine::Files::Entry> folders = engine::Files::ListFolders(m_folder);
  // Equal times fall back to the name, so List and Purge agree on which entries are the newest.
  // Times 5, 5 and 9 for b, a and c give c, a, b.
  std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
    return a.createdNs != b.createdNs ? a.createdNs > b.createdNs : a.name < b.name;
  });
  for (const engine::Files::Entry& folder : folders) {
    const std::optional<Guid> id = IdNaming(folder.name);
    if (!id) {
      Warning("Skipping " + folder.path + ": not named by an id");
      continue;
    }
    std::optional<TrashKind> kind;
    bool link = false;
    // The kind is stored nowhere: it is the first one whose document path holds a regular file. A
    // link seen on the way matters only when no kind is found.
    for (TrashKind k : kKinds) {
      const Node node = NodeBelow(folder.path, DocumentOf(k, *id));
      link |= node == Node::Link;
      if (node == Node::File && !kind) kind = k;
    }
    if (!kind) {
      // A folder with neither document nor link is passed over quietly; it may be a scene's folder
      // that holds just its place so far.
      if (link) Warning("Skipping " + folder.path + ": a link on the way to its document");
      continue;
    }
    // Asks both the caller and the disk, so a file the library has not loaded also counts. A
    // skipped entry is not visited, takes none of the KEEP places and is not purged.
    if (live(*kind, *id) || NodeBelow(m_dataPath, DocumentOf(*kind, *id)) != Node::Missing) {
      Warning("Skipping " + folder.path + ": the library holds " + id->ToString());
      continue;
    }
    Entry entry;
    entry.id = *id;
    entry.kind = *kind;
    // The folder's creation time stands for the deletion, since the files inside keep their own
    // times.
    entry.deletedNs = folder.createdNs;
    entry.folder = folder.path;
    if (!visit(entry)) return;
  }
}

bool Trash::Read(Entry& entry) const {
  std::optional<std::string> text = ReadText(entry, DocumentOf(entry.kind, entry.id), DataManager::MAX_DOCUMENT_BYTES);
  std::shared_ptr<FileData> doc = text ? ReadDocument(entry.kind, *text) : nullptr;
  if (!doc || doc->guid != entry.id) {
    Warning("Skipping " + entry.folder + ": its document does not read as " + entry.id.ToString());
    return false;
  }
  entry.name = doc->name;
  if (entry.kind != TrashKind::Scene) return true;
  // "<story id>\n<index>\n"
  std::optional<std::string> place = ReadText(entry, Relative().PlacePath(), kPlaceBytes);
  const size_t line = place ? place->find('\n') : std::string::npos;
  if (line == std::string::npos) return true;  // a scene of no known story
  if (std::optional<Guid> story = Guid::Parse(std::string_view(*place).substr(0, line))) entry.story = *story;
  // Parsing starts after the first line end and stops at the next: "7\n" gives 7. Text that is no
  // number, or one too large, leaves the index at 0.
  std::from_chars(place->data() + line + 1, place->data() + place->size(), entry.index);
  return true;
}

std::vector<Trash::Entry> Trash::List(const LiveTest& live) const {
  std::vector<Entry> out;
  size_t kept = 0;
  EachEntry(live, [&](Entry& entry) {
    if (Read(entry)) out.push_back(entry);
    // Unreadable entries count as well, as they do in Purge. The walk stops at the 30th visit, so
    // two unreadable ones among 30 leave 28 in the list.
    return ++kept < KEEP;
  });
  return out;
}

std::optional<std::vector<std::string>> Trash::OwnFiles(const Entry& entry) const {
  const size_t limit = DataManager::MAX_DOCUMENT_BYTES;
  std::optional<std::string> text = ReadText(entry, DocumentOf(entry.kind, entry.id), limit);
  if (!text) return std::nullopt;
  std::vector<std::string> files;  // pictures, then tiles or scenes
  std::vector<std::string> named;
  // Frame names come from the document's text, so one that is not a plain file name is dropped
  // before it can become part of a path.
  auto pictures = [&](DocumentKind kind, const auto& frames) {
    for (const std::string& frame : frames)
      if (engine::Files::IsPlainFileName(frame)) files.push_back(Relative().PicturePath(kind, frame));
  };
  std::shared_ptr<FileData> doc;
  if (entry.kind == TrashKind::Character) {
    std::shared_ptr<CharacterData> c = FileFormat::ReadCharacter(*text);
    if (c) pictures(DocumentKind::Character, c->frames);
    doc = c;
  } else if (entry.kind == TrashKind::Background) {
    std::shared_ptr<BackgroundData> bg = FileFormat::ReadBackground(*text);
    for (const Guid& tileId : bg ? bg->tileset : std::vector<Guid>{}) {
      const std::string tile = Relative().DocumentPath(DocumentKind::Tile, tileId);
      if (std::optional<std::string> tileText = ReadText(entry, tile, limit))
        if (std::shared_ptr<TileData> t = FileFormat::ReadTile(*tileText)) pictures(DocumentKind::Tile, t->frames);
      // Listed even when the tile could not be read; PutBack sorts out what is there. Tiles wait
      // in their own list so that all pictures come before them.
      named.push_back(tile);
    }
    doc = bg;
  } else if (entry.kind == TrashKind::Story) {
    std::shared_ptr<StoryData> story = FileFormat::ReadStory(*text);
    for (const Guid& sceneId : story ? story->scenes : std::vector<Guid>{})
      named.push_back(Relative().DocumentPath(DocumentKind::Scene, sceneId));
    doc = story;
  } else if (entry.kind == TrashKind::Sound) {
    doc = FileFormat::ReadSound(*text);
    files.push_back(Relative().CompanionPath(DocumentKind::Sound, entry.id));  // its audio
  } else {
    doc = FileFormat::ReadScene(*text);
  }
  if (!doc || doc->guid != entry.id) return std::nullopt;
  files.insert(files.end(), named.begin(), named.end());
  files.push_back(DocumentOf(entry.kind, entry.id));
  // Two tiles may share a frame. Its second move would find no source and stop PutBack before the
  // document, so p1, p2, p1, t1, t2 becomes p1, p2, t1, t2.
  std::vector<std::string> once;
  for (const std::string& file : files)
    if (std::find(once.begin(), once.end(), file) == once.end()) once.push_back(file);
  return once;
}

bool Trash::PutBack(const Entry& entry) const {
  if (NodeBelow(m_dataPath, EntryPath(entry.id)) != Node::Folder) {
    Error("No trash folder for " + entry.id.ToString());
    return false;
  }
  std::optional<std::vector<std::string>> files = OwnFiles(entry);
  if (!files) {
    Error("The trash folder of " + entry.id.ToString() + " holds no document of it");
    return false;
  }
  std::vector<std::string> moving;
  for (const std::string& file : *files) {
    // This loop only checks; moving starts once every file has passed. Looking in the trash before
    // the library lets a second try skip what the first already brought back, instead of finding
    // it in the way.
    const Node from = NodeBelow(entry.folder, file);
    if (from == Node::Missing) continue;  // never went, or already back
    if (from != Node::File) {
      Warning("Leaving " + Join(entry.folder, file) + " in the trash: " + Why(from));
      continue;
    }
    if (NodeBelow(m_dataPath, file) != Node::Missing) {
      Warning("Not bringing back " + entry.id.ToString() + ": " + Join(m_dataPath, file) + " is in the way");
      return false;
    }
    moving.push_back(file);
  }
  // OwnFiles puts the document last, so any other last file means the document cannot move, and
  // then nothing does.
  if (moving.empty() || moving.back() != DocumentOf(entry.kind, entry.id)) return false;
  // Stops at the first failure, which leaves the document in the trash and the entry there for
  // another try.
  for (const std::string& file : moving)
    if (!engine::Files::Move(Join(entry.folder, file), Join(m_dataPath, file))) return false;
  return true;
}

void Trash::Forget(const Guid& id) const {
  // Returns quietly when the folder is missing or is a link, so nothing is deleted through one.
  if (NodeBelow(m_dataPath, EntryPath(id)) != Node::Folder) return;
  const std::string folder = Join(m_dataPath, EntryPath(id));
  // The document first: a removal cut short leaves nothing that is listed.
  for (TrashKind kind : kKinds)
    if (NodeBelow(folder, DocumentOf(kind, id)) == Node::File) engine::Files::Delete(Join(folder, DocumentOf(kind, id)));
  engine::Files::DeleteFolder(folder);
}

void Trash::Purge(const LiveTest& live) const {
  size_t kept = 0;
  EachEntry(live, [&](Entry& entry) {
    // The 31st entry is the first to go. EachEntry collected its folders before the first visit,
    // so removing one does not disturb the walk.
    if (++kept > KEEP) Forget(entry.id);
    return true;
  });
}

std::vector<Guid> Trash::Sweep(const std::function<bool(const Guid& scene)>& named) const {
  std::vector<Guid> taken;
  if (!Usable()) return taken;
  for (const engine::Files::Entry& folder : engine::Files::ListFolders(m_folder)) {
    const std::optional<Guid> id = IdNaming(folder.name);
    if (!id) continue;
    bool kept = false;
    for (TrashKind kind : kKinds) {
      const Node node = NodeBelow(folder.path, DocumentOf(kind, *id));
      kept |= node == Node::File || node == Node::Link;  // a link is left alone
    }
    if (kept) continue;
    const std::string scene = Relative().DocumentPath(DocumentKind::Scene, *id);
    // The place file marks a scene whose deletion had begun. If its story still names it, the
    // scene stays in the library and only this folder goes. The move is tried last, once all the
    // other tests have passed.
    if (NodeBelow(folder.path, Relative().PlacePath()) == Node::File && NodeBelow(m_dataPath, scene) == Node::File && !named(*id) &&
        Discard(*id, Join(m_dataPath, scene))) {
      engine::Log::Info("Moved the deleted scene " + id->ToString() + " into the trash");
      taken.push_back(*id);
      // Without this the folder would go on to Forget, which would delete the scene just moved
      // into it.
      continue;
    }
    Forget(*id);
  }
  return taken;
}

}  // namespace data
