// The writer: the entries are listed and checksummed in slices, then libzip writes the archive
// to a temporary file beside the target and renames it over the target when it is whole.
#include <zip.h>
#include <zlib.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <unordered_set>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "storyfiles/Manifest.h"

#ifndef STORYSTAGE_VERSION
#define STORYSTAGE_VERSION "0"
#endif

namespace storyfiles {

using data::DataManager;
using data::DocumentKind;
using data::Guid;

namespace {

using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

struct Planned {
  std::string path;
  std::function<Bytes()> bytes;  // made again when libzip reads it, so the archive is never held whole
  uint64_t size = 0;
  uint32_t crc32 = 0;
};

uint32_t Crc(const Bytes& bytes) {
  return uint32_t(crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size()));
}

template <class Doc>
std::function<Bytes()> TextOf(std::shared_ptr<const Doc> doc) {
  return [doc] {
    std::string text = data::FileFormat::Write(*doc);
    return Bytes(text.begin(), text.end());
  };
}

// A libzip source that makes its entry's bytes when it is opened and drops them when closed.
struct LazySource {
  const Planned* entry;
  Bytes bytes;
  size_t at = 0;
  zip_error_t error;
};

zip_int64_t LazyCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* s = static_cast<LazySource*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      s->bytes = s->entry->bytes();
      s->at = 0;
      // A document changed since its checksum was taken: the manifest would not match.
      if (s->bytes.size() != s->entry->size || Crc(s->bytes) != s->entry->crc32) {
        zip_error_set(&s->error, ZIP_ER_CHANGED, 0);
        return -1;
      }
      return 0;
    case ZIP_SOURCE_READ: {
      const size_t n = std::min<size_t>(size_t(len), s->bytes.size() - s->at);
      std::copy_n(s->bytes.data() + s->at, n, static_cast<uint8_t*>(data));
      s->at += n;
      return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
      s->bytes = Bytes();
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = s->entry->size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return zip_error_to_data(&s->error, data, len);
    case ZIP_SOURCE_FREE:
      zip_error_fini(&s->error);
      delete s;
      return 0;
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                            ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
      zip_error_set(&s->error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

class ExportTask : public Task {
 public:
  ExportTask(FileKind kind, std::string path, std::vector<Planned> entries) : m_entries(std::move(entries)) {
    m_report.kind = kind;
    m_report.path = std::move(path);
  }
  ~ExportTask() override { Cancel(); }

  bool Step(double seconds) override {
    if (m_done) return true;
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    // Sizes and checksums first: the manifest that names them is the first entry.
    while (m_next < m_entries.size()) {
      Planned& e = m_entries[m_next++];
      Bytes bytes = e.bytes();
      e.size = bytes.size();
      e.crc32 = Crc(bytes);
      if (Clock::now() >= until) return false;
    }
    Write();
    return true;
  }

  float Progress() const override {
    if (m_done) return 1;
    return m_entries.empty() ? 0.f : 0.5f * float(m_next) / float(m_entries.size());
  }
  const Report& Result() const override { return m_report; }
  void Cancel() override {
    if (m_done) return;
    m_done = true;
    m_report.refusal = Refusal::CannotWrite;
    m_report.detail = "stopped";
  }

 private:
  void Fail(const std::string& why) {
    m_report.refusal = Refusal::CannotWrite;
    m_report.detail = why;
    engine::Log::Error("Failed to write " + m_report.path + ": " + why);
  }

  void Write() {
    m_done = true;
    Manifest manifest;
    manifest.app = STORYSTAGE_VERSION;
    manifest.kind = m_report.kind;
    const std::time_t now = std::time(nullptr);
    char created[32];
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
    manifest.created = created;
    for (const Planned& e : m_entries) manifest.entries.push_back({e.path, e.size, e.crc32});
    const std::string manifestText = WriteManifest(manifest);

    int code = 0;
    // Nothing is on the disk before zip_close, which writes a temporary file beside the target
    // and renames it over the target only when the whole archive is written.
    zip_t* archive = zip_open(m_report.path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      Fail(zip_error_strerror(&error));
      zip_error_fini(&error);
      return;
    }
    auto add = [&](const std::string& name, zip_source_t* source) {
      if (!source) return false;
      const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        zip_source_free(source);
        return false;
      }
      zip_file_set_mtime(archive, zip_uint64_t(index), now, 0);
      // The fastest deflate: two thirds of the time of the default, for a tenth more bytes.
      zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
      return true;
    };
    bool added = add(MANIFEST_NAME, zip_source_buffer(archive, manifestText.data(), manifestText.size(), 0));
    for (size_t i = 0; added && i < m_entries.size(); ++i) {
      auto* state = new LazySource{&m_entries[i], {}, 0, {}};
      zip_error_init(&state->error);
      zip_source_t* source = zip_source_function(archive, LazyCallback, state);
      if (!source) {
        zip_error_fini(&state->error);
        delete state;
      }
      added = add(m_entries[i].path, source);
    }
    if (!added) {
      Fail(zip_strerror(archive));
      zip_discard(archive);
      return;
    }
    if (zip_close(archive) != 0) {
      Fail(zip_strerror(archive));
      zip_discard(archive);
    }
  }

  std::vector<Planned> m_entries;
  size_t m_next = 0;
  bool m_done = false;
  Report m_report;
};

// Collects the entries of documents, each once, pictures after the document naming them.
class Collector {
 public:
  explicit Collector(const DataManager& store) : m_store(store) {}

  void Character(const data::CharacterPtr& c) {
    if (!c || !Once(DocumentKind::Character, c->guid)) return;
    m_entries.push_back({DocumentEntry(DocumentKind::Character, c->guid), TextOf<data::CharacterData>(c)});
    Pictures(DocumentKind::Character, c->frames);
  }
  void Tile(const data::TilePtr& tile) {
    if (!tile || !Once(DocumentKind::Tile, tile->guid)) return;
    m_entries.push_back({DocumentEntry(DocumentKind::Tile, tile->guid), TextOf<data::TileData>(tile)});
    Pictures(DocumentKind::Tile, tile->frames);
  }
  void Background(const data::BackgroundPtr& bg) {
    if (!bg || !Once(DocumentKind::Background, bg->guid)) return;
    for (const Guid& id : bg->tileset) UserTile(id);
    for (const Guid& id : bg->drawnTiles) UserTile(id);
    m_entries.push_back({DocumentEntry(DocumentKind::Background, bg->guid), TextOf<data::BackgroundData>(bg)});
  }
  void Scene(const data::ScenePtr& scene) {
    if (!scene || !Once(DocumentKind::Scene, scene->guid)) return;
    m_entries.push_back({DocumentEntry(DocumentKind::Scene, scene->guid), TextOf<data::SceneData>(scene)});
  }
  void Story(const data::StoryPtr& story) {
    if (!story || !Once(DocumentKind::Story, story->guid)) return;
    m_entries.push_back({DocumentEntry(DocumentKind::Story, story->guid), TextOf<data::StoryData>(story)});
  }

  // A story with what it needs that is not built in: its cast, its scenes' backgrounds with
  // their tiles, its scenes, the story last.
  void StoryWhole(const data::StoryData& story) {
    auto userCharacter = [&](const Guid& id) {
      auto it = m_store.customCharacters.find(id);
      if (it != m_store.customCharacters.end()) Character(it->second);
    };
    for (const Guid& id : story.characters) userCharacter(id);
    std::vector<data::ScenePtr> scenes;
    for (const Guid& id : story.scenes) {
      auto it = DataManager::sceneTable.find(id);
      if (it == DataManager::sceneTable.end()) continue;
      scenes.push_back(it->second);
      for (const auto& [actor, _] : it->second->actorData) userCharacter(actor);
      auto bg = m_store.backgroundTable.find(it->second->background);
      if (bg != m_store.backgroundTable.end()) Background(bg->second);
    }
    for (const data::ScenePtr& scene : scenes) Scene(scene);
    auto live = DataManager::storyTable.find(story.guid);
    Story(live != DataManager::storyTable.end() ? live->second : std::make_shared<data::StoryData>(story));
  }

  std::vector<Planned> Take() { return std::move(m_entries); }

 private:
  bool Once(DocumentKind kind, const Guid& id) { return m_seen.insert(DocumentEntry(kind, id)).second; }

  void UserTile(const Guid& id) {
    if (id.IsEmpty() || m_store.IsTilePremade(id)) return;
    auto it = m_store.tileTable.find(id);
    if (it != m_store.tileTable.end()) Tile(it->second);
  }

  template <class Frames>
  void Pictures(DocumentKind kind, const Frames& frames) {
    for (const std::string& frame : frames) {
      engine::TexturePtr picture = m_store.GetTexture(frame);
      if (!picture || !engine::Files::IsPlainFileName(frame) || !m_seen.insert(PictureEntry(kind, frame)).second) continue;
      m_entries.push_back({PictureEntry(kind, frame), [picture] { return picture->GetRawData(); }});
    }
  }

  const DataManager& m_store;
  std::vector<Planned> m_entries;
  std::unordered_set<std::string> m_seen;
};

}  // namespace

std::unique_ptr<Task> ExportStory(const DataManager& store, const data::StoryData& story, std::string path) {
  Collector collect(store);
  collect.StoryWhole(story);
  return std::make_unique<ExportTask>(FileKind::Story, std::move(path), collect.Take());
}

std::unique_ptr<Task> ExportLibrary(const DataManager& store, std::string path) {
  Collector collect(store);
  for (const Guid& id : store.sortedCharacterList)
    if (auto it = store.customCharacters.find(id); it != store.customCharacters.end()) collect.Character(it->second);
  for (const auto& [id, c] : store.customCharacters) collect.Character(c);
  for (const Guid& id : store.sortedBGList)
    if (auto it = store.backgroundTable.find(id); it != store.backgroundTable.end()) collect.Background(it->second);
  for (const auto& [id, bg] : store.backgroundTable) collect.Background(bg);
  for (const auto& [id, tile] : store.tileTable)
    if (!store.IsTilePremade(id)) collect.Tile(tile);
  for (const data::StoryPtr& story : store.sortedStoryList) collect.StoryWhole(*story);
  return std::make_unique<ExportTask>(FileKind::Library, std::move(path), collect.Take());
}

Report RunToEnd(Task& task) {
  while (!task.Step(1.0)) {
  }
  return task.Result();
}

}  // namespace storyfiles
