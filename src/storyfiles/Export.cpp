// The writer: libzip makes the archive in a temporary file beside the target and renames it over
// the target when it is whole. Each entry is made and deflated once, as the archive comes to it
// (by a few threads just ahead of it where the app writes off its main thread), and its size
// and checksum are noted then for the manifest, the last entry; the archive is never held
// whole. Where the app's files are written off its main thread (engine/BackgroundWriter) the
// archive is too, on a thread of its own (the screen stays alive and Cancel stops it at the
// next entry); elsewhere in one slice.
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "data/SoundFormat.h"
#include "engine/BackgroundWriter.h"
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

struct Planned {
  std::string path;
  std::function<Bytes()> bytes;  // made when libzip takes the entry
  uint64_t size = 0;             // noted then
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

// An entry as it goes into the archive: deflated, with its size and checksum unpacked.
struct Packed {
  Bytes deflated;
  uint64_t size = 0;
  uint32_t crc32 = 0;
};

// Raw deflate at the fastest level (two thirds of the time of the default, for a tenth more
// bytes), one stream per thread, reset for each entry.
class Packer {
 public:
  Packer() { deflateInit2(&m_z, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY); }
  ~Packer() { deflateEnd(&m_z); }
  Packer(const Packer&) = delete;
  Packer& operator=(const Packer&) = delete;

  Packed Pack(const Bytes& bytes) {
    Packed out{{}, bytes.size(), Crc(bytes)};
    deflateReset(&m_z);
    out.deflated.resize(deflateBound(&m_z, uLong(bytes.size())));
    m_z.next_in = const_cast<Bytef*>(bytes.data());
    m_z.avail_in = uInt(bytes.size());
    m_z.next_out = out.deflated.data();
    m_z.avail_out = uInt(out.deflated.size());
    deflate(&m_z, Z_FINISH);  // the bound holds all of it
    out.deflated.resize(size_t(m_z.total_out));
    return out;
  }

 private:
  z_stream m_z{};
};

// Makes and packs the entries ahead of the archive on a few threads, at most AHEAD of them
// waiting (so the archive is never held whole); with no threads (a browser page) each is
// packed when the archive takes it. The archive takes them in order.
class Ahead {
 public:
  static constexpr size_t AHEAD = 256;

  Ahead(std::vector<Planned>& entries, const std::atomic<bool>& stop, int threads) : m_entries(entries), m_stop(stop) {
    for (int i = 0; i < threads; ++i) m_threads.emplace_back([this] { Work(); });
  }
  ~Ahead() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_quit = true;
    }
    m_changed.notify_all();
    for (std::thread& t : m_threads) t.join();
  }

  // Entry i packed; none once the export is stopped.
  std::optional<Packed> Take(size_t i) {
    if (m_threads.empty()) return m_stop ? std::nullopt : std::optional<Packed>(m_inline.Pack(m_entries[i].bytes()));
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_ready.count(i)) {
      if (m_stop) return std::nullopt;
      m_changed.wait_for(lock, std::chrono::milliseconds(20));
    }
    Packed packed = std::move(m_ready.at(i));
    m_ready.erase(i);
    ++m_taken;
    m_changed.notify_all();
    return packed;
  }

 private:
  void Work() {
    Packer packer;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_changed.wait(lock, [&] { return m_quit || m_next >= m_entries.size() || m_next < m_taken + AHEAD; });
      if (m_quit || m_stop || m_next >= m_entries.size()) return;
      const size_t i = m_next++;
      lock.unlock();
      Packed packed = packer.Pack(m_entries[i].bytes());
      lock.lock();
      m_ready.emplace(i, std::move(packed));
      m_changed.notify_all();
    }
  }

  std::vector<Planned>& m_entries;
  const std::atomic<bool>& m_stop;
  Packer m_inline;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::map<size_t, Packed> m_ready;
  size_t m_next = 0;   // the next entry a thread packs
  size_t m_taken = 0;  // entries the archive took
  bool m_quit = false;
  std::vector<std::thread> m_threads;
};

// What the task and the archive's sources share; the sources run where zip_close runs.
struct Plan {
  std::vector<Planned> entries;
  Manifest manifest;              // all but its entries, which are noted as they are packed
  Ahead* ahead = nullptr;         // while zip_close runs
  std::atomic<size_t> taken{0};   // entries libzip has read whole
  std::atomic<bool> stop{false};
};

// A libzip source for one entry (or, with no entry, the manifest) that hands libzip its
// deflated bytes, packed when libzip first asks about it, and drops them when it closes.
// libzip takes the entries in order, so the manifest, added last, is made after every entry
// it names.
struct LazySource {
  Plan* plan;
  Planned* entry;  // none: the manifest
  Packed packed;
  bool made = false;
  size_t at = 0;
  zip_error_t error;

  bool Make() {
    if (made) return true;
    if (entry) {
      std::optional<Packed> p = plan->ahead->Take(size_t(entry - plan->entries.data()));
      if (!p) {
        zip_error_set(&error, ZIP_ER_CANCELLED, 0);
        return false;
      }
      packed = std::move(*p);
      entry->size = packed.size;
      entry->crc32 = packed.crc32;
    } else {
      Manifest manifest = plan->manifest;
      for (const Planned& e : plan->entries) manifest.entries.push_back({e.path, e.size, e.crc32});
      const std::string text = WriteManifest(manifest);
      packed = Packer().Pack(Bytes(text.begin(), text.end()));
    }
    made = true;
    return true;
  }
};

zip_int64_t LazyCallback(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd) {
  auto* s = static_cast<LazySource*>(state);
  switch (cmd) {
    case ZIP_SOURCE_OPEN:
      s->at = 0;
      return s->Make() ? 0 : -1;
    case ZIP_SOURCE_READ: {
      if (s->plan->stop) {
        zip_error_set(&s->error, ZIP_ER_CANCELLED, 0);
        return -1;
      }
      const Bytes& bytes = s->packed.deflated;
      const size_t n = std::min<size_t>(size_t(len), bytes.size() - s->at);
      std::copy_n(bytes.data() + s->at, n, static_cast<uint8_t*>(data));
      s->at += n;
      return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
      s->packed.deflated = Bytes();
      ++s->plan->taken;
      return 0;
    case ZIP_SOURCE_STAT: {
      if (!s->Make()) return -1;
      // Already deflated, with its checksum: libzip copies it as it is.
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      st->size = s->packed.size;
      st->comp_size = s->packed.deflated.size();
      st->crc = s->packed.crc32;
      st->comp_method = ZIP_CM_DEFLATE;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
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

// Threads that pack ahead of the archive: all but one of the cores, at most four.
int PackingThreads() {
#ifdef __EMSCRIPTEN__
  return 0;
#else
  if (!engine::BackgroundWriter::Threaded()) return 0;
  const int cores = int(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 1, 4);
#endif
}

class ExportTask : public Task {
 public:
  ExportTask(FileKind kind, std::string path, std::vector<Planned> entries) {
    m_plan.entries = std::move(entries);
    m_report.kind = kind;
    m_report.path = std::move(path);
  }
  ~ExportTask() override {
    Cancel();
    Join();
  }

  bool Step(double) override {
    if (m_done) return true;
#ifndef __EMSCRIPTEN__
    if (m_thread.joinable() || engine::BackgroundWriter::Threaded()) {
      if (!m_thread.joinable()) m_thread = std::thread([this] { Write(); m_written = true; });
      if (!m_written) return false;
      Join();
      m_done = true;
      return true;
    }
#endif
    Write();
    m_written = true;
    m_done = true;
    return true;
  }

  float Progress() const override {
    if (m_done) return 1;
    return float(m_plan.taken) / float(m_plan.entries.size() + 2);  // the last: the directory and the rename
  }
  const Report& Result() const override { return m_report; }
  void Cancel() override {
    if (m_done) return;
    m_plan.stop = true;
    Join();
    m_done = true;
    // Stopped before the archive was whole: nothing of it is left.
    if (m_report.refusal != Refusal::None || !m_written) {
      m_report.refusal = Refusal::CannotWrite;
      m_report.detail = "stopped";
    }
  }

 private:
  void Join() {
#ifndef __EMSCRIPTEN__
    if (m_thread.joinable()) m_thread.join();
#endif
  }

  void Fail(const std::string& why) {
    m_report.refusal = Refusal::CannotWrite;
    m_report.detail = why;
    if (!m_plan.stop) engine::Log::Error("Failed to write " + m_report.path + ": " + why);
  }

  void Write() {
    Manifest& manifest = m_plan.manifest;
    manifest.app = STORYSTAGE_VERSION;
    manifest.kind = m_report.kind;
    const std::time_t now = std::time(nullptr);
    char created[32];
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(created, sizeof created, "%Y-%m-%dT%H:%M:%SZ", &utc);
    manifest.created = created;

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
    auto add = [&](const std::string& name, Planned* entry) {
      auto* state = new LazySource{&m_plan, entry, {}, false, 0, {}};
      zip_error_init(&state->error);
      zip_source_t* source = zip_source_function(archive, LazyCallback, state);
      if (!source) {
        zip_error_fini(&state->error);
        delete state;
        return false;
      }
      const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      if (index < 0) {
        zip_source_free(source);
        return false;
      }
      zip_file_set_mtime(archive, zip_uint64_t(index), now, 0);
      return true;
    };
    bool added = true;
    for (size_t i = 0; added && i < m_plan.entries.size(); ++i) added = add(m_plan.entries[i].path, &m_plan.entries[i]);
    if (!added || !add(MANIFEST_NAME, nullptr)) {
      Fail(zip_strerror(archive));
      zip_discard(archive);
      return;
    }
    Ahead ahead(m_plan.entries, m_plan.stop, PackingThreads());
    m_plan.ahead = &ahead;
    const int closed = zip_close(archive);
    m_plan.ahead = nullptr;
    if (closed != 0) {
      Fail(m_plan.stop ? "stopped" : zip_strerror(archive));
      zip_discard(archive);
    }
  }

  Plan m_plan;
  bool m_done = false;
  std::atomic<bool> m_written{false};  // the writer finished, whole or not
#ifndef __EMSCRIPTEN__
  std::thread m_thread;
#endif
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
  // A recorded sound: its audio, then its document.
  void Sound(const Guid& id) {
    data::SoundPtr sound = m_store.GetSound(id);
    const DataManager::RecordedAudio* audio = m_store.GetSoundAudio(id);
    if (!sound || !audio || !Once(DocumentKind::Sound, id)) return;
    m_entries.push_back({CompanionEntry(DocumentKind::Sound, id), [clip = audio->clip, rate = sound->sampleRate] {
                           return data::SoundFormat::WriteWav(clip->samples(), rate);
                         }});
    m_entries.push_back({DocumentEntry(DocumentKind::Sound, id), TextOf<data::SoundData>(sound)});
  }
  // The recorded sounds a scene's blocks play.
  void SoundsOf(const data::SceneData& scene) {
    for (const auto& [actor, a] : scene.actorData) {
      if (!a.commands) continue;
      for (const data::CommandData& c : *a.commands)
        if (const std::string* named = c.stringArgs.Find(std::string_view(data::RECORDING_ARG)))
          if (std::optional<Guid> id = Guid::Parse(*named)) Sound(*id);
    }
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
  // their tiles and the recorded sounds they play, its scenes, the story last.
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
    for (const data::ScenePtr& scene : scenes) SoundsOf(*scene);
    for (const data::ScenePtr& scene : scenes) Scene(scene);
    auto live = DataManager::storyTable.find(story.guid);
    auto carried = live != DataManager::storyTable.end() ? live->second : std::make_shared<data::StoryData>(story);
    // A scene the store could not read stays out, and so does its name: the file brings the
    // story back as it plays here (another device would refuse a story naming a missing scene).
    if (scenes.size() != story.scenes.size()) {
      auto copy = std::make_shared<data::StoryData>(*carried);
      copy->scenes.clear();
      for (const data::ScenePtr& scene : scenes) copy->scenes.push_back(scene->guid);
      carried = std::move(copy);
    }
    Story(carried);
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
  for (const Guid& id : store.sortedSoundList) collect.Sound(id);
  for (const auto& [id, sound] : store.soundTable) collect.Sound(id);
  for (const data::StoryPtr& story : store.sortedStoryList) collect.StoryWhole(*story);
  return std::make_unique<ExportTask>(FileKind::Library, std::move(path), collect.Take());
}

Report RunToEnd(Task& task) {
  // A task on a thread of its own answers at once: wait for it without spinning.
  while (!task.Step(1.0)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return task.Result();
}

}  // namespace storyfiles
