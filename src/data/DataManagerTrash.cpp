// The trash: what it holds, bringing a deleted document back to its tables and listings, and
// clearing what a kill left there.
#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

#include "data/DataManager.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Log::Error;

namespace {

// Where a document whose file carries `time` goes among `ids` in the oldest-first order of
// their files (`timeOf` gives a file's time; none for an id without one, which stays before).
template <class List, class TimeOf>
void InsertByTime(List& list, typename List::value_type item, int64_t time, const TimeOf& timeOf) {
  // The test is strict, so a file with the same time as others goes behind them: with 10, 20, 20,
  // 30 in the list, a new 20 lands just before 30. When nothing is later, find_if gives end() and
  // the item is appended.
  auto at = std::find_if(list.begin(), list.end(), [&](const auto& other) {
    std::optional<int64_t> t = timeOf(other);
    return t && *t > time;
  });
  list.insert(at, std::move(item));
}

// The file times of one kind's documents, by GUID.
class FileTimes {
 public:
  // The folder is listed once here, so the many look-ups of one insertion cost a map search each
  // and no file access.
  FileTimes(const StorageLayout& files, DocumentKind kind) : m_kind(kind) {
    for (const auto& entry : engine::Files::List(files.Folder(kind), StorageLayout::Pattern(kind)))
      m_times[entry.name] = entry.createdNs;
  }
  // A file the listing left out (unreadable) goes after every other.
  int64_t OrLast(const Guid& id) const { return Of(id).value_or(std::numeric_limits<int64_t>::max()); }
  // The map is keyed by file name, so the id is first turned into the name its document is stored
  // under. An id without a listed file gives nullopt, which InsertByTime steps over.
  std::optional<int64_t> Of(const Guid& id) const {
    auto t = m_times.find(StorageLayout::FileName(m_kind, id));
    return t == m_times.end() ? std::nullopt : std::optional<int64_t>(t->second);
  }

 private:
  DocumentKind m_kind;
  std::unordered_map<std::string, int64_t> m_times;
};

}  // namespace

// The returned test holds `this` and reads the tables at the moment it is called, so it must not
// outlive the manager and its answers follow later changes to the tables.
Trash::LiveTest DataManager::Live() const {
  return [this](TrashKind kind, const Guid& id) {
    switch (kind) {
      case TrashKind::Character: return customCharacters.count(id) > 0 || IsCharacterPremade(id);
      case TrashKind::Background: return backgroundTable.count(id) > 0 || IsBackgroundPremade(id);
      case TrashKind::Story: return storyTable.count(id) > 0;
      case TrashKind::Scene: return sceneTable.count(id) > 0;
      case TrashKind::Sound: return soundTable.count(id) > 0;
    }
    // A kind outside the cases above counts as live.
    return true;
  };
}

// The test handed to Sweep says whether a story in storyTable still lists the scene. The stories
// therefore have to be in the table before this runs, or their scenes look unnamed.
void DataManager::SweepTrash() {
  const auto named = [](const Guid& scene) {
    for (const auto& [id, story] : storyTable)
      if (std::find(story->scenes.begin(), story->scenes.end(), scene) != story->scenes.end()) return true;
    return false;
  };
  // Erasing an id that sceneTable does not hold does nothing, so the ids Sweep returns need no
  // check.
  for (const Guid& scene : m_trash.Sweep(named)) sceneTable.erase(scene);
}

std::vector<Trash::Entry> DataManager::GetTrash(TrashKind kind) const {
  std::vector<Trash::Entry> out;
  for (Trash::Entry& e : m_trash.List(Live()))
    if (e.kind == kind) out.push_back(std::move(e));
  return out;
}

// The order matters: find the entry, bring its file back, read the document, enter it in its table
// or listing, and only then forget the entry. Each early return leaves before Forget is called.
bool DataManager::RestoreFromTrash(const Guid& id) {
  std::optional<Trash::Entry> entry;
  // The search runs through the whole list, so if two entries carried the same id the later one
  // would be used.
  for (Trash::Entry& e : m_trash.List(Live()))
    if (e.id == id) entry = std::move(e);
  if (!entry) {
    Error("Nothing in the trash for " + id.ToString());
    return false;
  }
  // A scene needs its story to be listed in. The story is looked up before PutBack, so a scene
  // whose story is gone is refused with nothing moved.
  StoryPtr story;
  if (entry->kind == TrashKind::Scene) {
    auto it = storyTable.find(entry->story);
    if (it == storyTable.end()) {
      Error("The story of scene " + id.ToString() + " is gone");
      return false;
    }
    story = it->second;
  }
  // The `||` stops at the first failure: PutBack is not tried while earlier saves are not written.
  if (!EarlierSavesWritten() || !m_trash.PutBack(*entry)) return false;

  if (entry->kind == TrashKind::Character) {
    CharacterPtr c = LoadCharacterFile(m_files.DocumentPath(DocumentKind::Character, id));
    if (!c) return false;
    // The times are listed after PutBack, so the restored file's own time is among them.
    const FileTimes times(m_files, DocumentKind::Character);
    InsertByTime(sortedCharacterList, c->guid, times.OrLast(id), [&](const Guid& other) { return times.Of(other); });
  } else if (entry->kind == TrashKind::Background) {
    BackgroundPtr bg = ReadBackgroundFile(m_files.DocumentPath(DocumentKind::Background, id));
    if (!bg) return false;
    // The tiles are loaded before the background enters its table.
    for (const Guid& tileId : bg->tileset) LoadTileFile(m_files.DocumentPath(DocumentKind::Tile, tileId));
    backgroundTable[id] = bg;
    const FileTimes times(m_files, DocumentKind::Background);
    InsertByTime(sortedBGList, id, times.OrLast(id), [&](const Guid& other) { return times.Of(other); });
  } else if (entry->kind == TrashKind::Story) {
    StoryPtr restored = ReadStoryFile(m_files.DocumentPath(DocumentKind::Story, id));
    if (!restored) return false;
    // A scene whose file is absent or cannot be read is passed over; its id stays in the story's
    // list and the story is still restored.
    for (const Guid& sceneId : restored->scenes) {
      const std::string scenePath = m_files.DocumentPath(DocumentKind::Scene, sceneId);
      if (!engine::Files::Exists(scenePath)) continue;
      if (ScenePtr scene = ReadSceneFile(scenePath)) sceneTable[sceneId] = scene;
    }
    storyTable[id] = restored;
    const FileTimes times(m_files, DocumentKind::Story);
    InsertByTime(sortedStoryList, restored, times.OrLast(id),
                 [&](const StoryPtr& other) { return other ? times.Of(other->guid) : std::nullopt; });
  } else if (entry->kind == TrashKind::Sound) {
    if (!LoadSoundFile(m_files.DocumentPath(DocumentKind::Sound, id))) return false;
    const FileTimes times(m_files, DocumentKind::Sound);
    InsertByTime(sortedSoundList, id, times.OrLast(id), [&](const Guid& other) { return times.Of(other); });
  } else {
    const std::string path = m_files.DocumentPath(DocumentKind::Scene, id);
    ScenePtr scene = ReadSceneFile(path);
    if (!scene) return false;
    std::vector<Guid>& scenes = story->scenes;
    // Remembered for two uses: an id already in the list is not inserted twice, and the undo below
    // removes just what was added here.
    const bool listed = std::find(scenes.begin(), scenes.end(), id) != scenes.end();
    // The index dates from the deletion and the story may have become shorter since. Index 5 in a
    // story of 3 scenes is cut to 3, which appends.
    if (!listed) scenes.insert(scenes.begin() + std::ptrdiff_t(std::min(entry->index, scenes.size())), id);
    // The story names the scene only once its file is back; stored without it, the scene
    // goes back into the trash.
    if (!WrittenNow(SaveStory(story))) {
      if (!listed) scenes.erase(std::find(scenes.begin(), scenes.end(), id));
      m_trash.Discard(id, path);
      return false;
    }
    // Entered after the story is stored, so the failure path above has nothing to take out of
    // sceneTable.
    sceneTable[id] = scene;
  }
  m_trash.Forget(id);
  return true;
}

}  // namespace data
