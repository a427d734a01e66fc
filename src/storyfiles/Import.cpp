// The reader and the import. The whole file is checked and read before anything is written:
// its directory (names, kinds, sizes), the manifest, then every entry against its checksum,
// the documents through the store's readers. Then the import is planned (which items come in
// under their ids, which are the same as the library's, which come in as copies) and written
// item by item through the store's saves, a story after everything it needs.
#include <zip.h>
#include <zlib.h>

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "data/SoundFormat.h"
#include "engine/BackgroundWriter.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "storyfiles/Manifest.h"

namespace storyfiles {

using data::DataManager;
using data::DocumentKind;
using data::Guid;
using Outcome = Item::Outcome;
using Bytes = std::vector<uint8_t>;
using Clock = std::chrono::steady_clock;

namespace {

// Entries no larger than this are never called a bomb: deflate's best ratio on a few
// kilobytes of repeated ids is harmless.
constexpr uint64_t kRatioFloor = 64 << 10;
// The manifest is read before the directory's sizes are checked, so it needs a cap of its own: 64
// << 20 is 67,108,864 bytes. Its entry still goes through the general size checks later in Open.
constexpr size_t kManifestBytes = 64 << 20;

const std::string kSame = "the same as yours";

// One document of the file: as read, then as it will be stored.
template <class Doc>
struct In {
  // Null again once the document has been written: WriteUnit moves or resets it out. TakeTile and
  // the scene loop there read a null as "already brought in by an earlier unit".
  std::shared_ptr<Doc> doc;  // null when it could not be read
  std::string error;         // the reader's reason
  // Means something only once `decided` is set. The default is Added, so code that looks for a
  // failure before that must test both.
  Outcome outcome = Outcome::Added;
  std::string reason;
  // Set when the outcome is settled, by a failure too. It keeps a tile that two backgrounds share,
  // or a scene that two stories share, from being decided twice and so getting a second outcome.
  bool decided = false;
  bool sameAsLive = false;  // text and pictures equal to the live document of its id
};

// Ordered by id, so planning, the report and the save steps within a kind don't depend on the
// order of the entries in the archive.
template <class Doc>
using InTable = std::map<Guid, In<Doc>>;

using IdMap = std::unordered_map<Guid, Guid, data::GuidHash>;

// An id with no entry in the map comes back unchanged. That covers documents that keep their id as
// well as references to things the file doesn't carry, so callers can map a reference without
// asking which it is.
Guid Mapped(const IdMap& map, const Guid& id) {
  auto it = map.find(id);
  return it == map.end() ? id : it->second;
}

// A name that could leave the data folder, or that a file system reads as something else.
bool UnsafeName(std::string_view name) {
  // Refuses absolute paths, backslashes, embedded nulls and a drive letter: "C:x" is caught by the
  // colon at index 1.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos || (name.size() >= 2 && name[1] == ':'))
    return true;
  size_t start = 0;
  for (;;) {
    // Looks at each part between slashes. "a/../b" stops at "..", "a//b" at an empty part, and
    // "a/" too, as the part after its last slash is empty. So a folder entry is refused here
    // whatever its attributes say.
    const size_t end = name.find('/', start);
    std::string_view part = name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

// crc32_z takes a size_t length, so a large entry is not cut to 32 bits. The inner call gives
// zlib's starting value, and an empty entry comes out as 0.
uint32_t Crc(const Bytes& bytes) { return uint32_t(crc32_z(crc32_z(0, nullptr, 0), bytes.data(), bytes.size())); }

class ImportTask : public Task {
 public:
  ImportTask(DataManager& store, std::string path, Limits limits) : m_store(store), m_limits(limits) {
    m_report.path = std::move(path);
  }
  // Destroying a task halfway closes the archive and, while writing, ends the deferred flushing.
  // Units already saved stay in the library.
  ~ImportTask() override { Done(); }

  // Does at least one piece of work even for zero seconds, since the clock is looked at only after
  // a piece. A piece is the opening, one entry read, one unit written, or the whole of planning,
  // so a call can run past its time by the length of one piece.
  bool Step(double seconds) override {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (m_phase != Phase::Done) {
      switch (m_phase) {
        case Phase::Open: Open(); break;
        case Phase::Read:
          if (m_next >= m_order.size()) {
            // Every byte needed is in memory by now. The pointer is cleared so that Done does not
            // discard the archive a second time.
            zip_discard(m_zip);
            m_zip = nullptr;
            Plan();
            // Thousands of new files: flushed together where a document must not reach the
            // disk before the files it names, and at the end, instead of one by one.
            engine::BackgroundWriter::FlushLater(true);
            // Set right after FlushLater(true), because Done switches the deferred flushing off
            // only when it finds the phase at Write.
            m_phase = Phase::Write;
            m_next = 0;
          } else {
            // m_next moves on before the call. ReadEntry may refuse the file, which sets the phase
            // to Done and ends the loop.
            ReadEntry(m_order[m_next++]);
          }
          break;
        case Phase::Write:
          if (m_next >= m_units.size()) {
            Done();
          } else {
            // m_next already points past the unit while WriteUnit runs; its failure path relies on
            // that and finds its own unit at m_next - 1.
            WriteUnit(m_units[m_next++]);
          }
          break;
        case Phase::Done: break;
      }
      if (Clock::now() >= until) break;
    }
    return m_phase == Phase::Done;
  }

  float Progress() const override {
    switch (m_phase) {
      case Phase::Open: return 0;
      // Reading fills the first half of the bar and writing the second: 10 of 40 entries read
      // gives 0.125, 3 of 4 units written gives 0.875. The empty checks avoid a division by zero.
      case Phase::Read: return m_order.empty() ? 0.f : 0.5f * float(m_next) / float(m_order.size());
      case Phase::Write: return m_units.empty() ? 0.5f : 0.5f + 0.5f * float(m_next) / float(m_units.size());
      case Phase::Done: return 1;
    }
    return 1;
  }
  const Report& Result() const override { return m_report; }

  void Cancel() override {
    if (m_phase == Phase::Done) return;
    // Before this phase nothing has been stored, so a stop there is reported as a refusal with no
    // items. From here on the report keeps its items and sets no refusal, because part of the file
    // may be in the library.
    if (m_phase == Phase::Write) {
      // The items already in stay; the others are listed as not come in.
      for (size_t i = m_next; i < m_units.size(); ++i)
        for (size_t k : m_units[i].items) {
          m_report.items[k].outcome = Outcome::Failed;
          m_report.items[k].reason = "stopped before it came in";
        }
      m_report.detail = "stopped";
    } else {
      Refuse(Refusal::CannotWrite, "stopped");
    }
    Done();
  }

 private:
  enum class Phase { Open, Read, Write, Done };

  // One save step: a character, a background with its tiles, a lone tile, a story with its
  // scenes; `items` its places in the report.
  struct Unit {
    DocumentKind kind;
    Guid id;  // in the file
    // Indexes into m_report.items, which only grows while planning and is not cleared afterwards,
    // so they stay valid through the writing. The tiles of a background and the scenes of a story
    // come before the document itself.
    std::vector<size_t> items;
  };

  // Turns the whole file down, and only from phases in which the library is still untouched, which
  // is why the items can be dropped. A failure during writing sets the report itself instead and
  // keeps them. After this call the phase is Done, so callers return at once.
  void Refuse(Refusal refusal, const std::string& detail) {
    m_report.refusal = refusal;
    m_report.detail = detail;
    m_report.items.clear();
    engine::Log::Warning("Refused " + m_report.path + ": " + detail);
    Done();
  }
  // Can be called more than once: the second time the archive is null and the phase is no longer
  // Write. The phase must be tested before it is overwritten, or the deferred flushing would stay
  // on and the last files would not be flushed.
  void Done() {
    if (m_zip) zip_discard(m_zip);
    m_zip = nullptr;
    if (m_phase == Phase::Write) {
      engine::BackgroundWriter::FlushLater(false);
      engine::BackgroundWriter::Flush();
    }
    m_phase = Phase::Done;
  }

  // --- the file: its directory and manifest ---------------------------------------------------

  void Open() {
    int code = 0;
    // ZIP_CHECKCONS has libzip compare its directory with the entries' own headers, so an archive
    // that contradicts itself fails here with ZIP_ER_INCONS.
    m_zip = zip_open(m_report.path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
      zip_error_t error;
      zip_error_init_with_code(&error, code);
      const std::string why = zip_error_strerror(&error);
      zip_error_fini(&error);
      // libzip itself refuses two entries of one name.
      if (code == ZIP_ER_EXISTS) return Refuse(Refusal::Unsafe, "two entries have one name");
      // These codes mean an archive that is broken or cut short. Others, a missing file or one
      // that is no archive among them, are reported as not being a story file, with libzip's own
      // words.
      const bool damaged = code == ZIP_ER_INCONS || code == ZIP_ER_CRC || code == ZIP_ER_READ || code == ZIP_ER_EOF;
      return Refuse(damaged ? Refusal::Damaged : Refusal::NotAStoryFile, why);
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // The limit counts entries besides the manifest, hence the one extra: with a limit of 1000,
    // 1001 entries pass and 1002 do not. The sign is tested first because the cast would turn a
    // negative count into a huge one.
    if (count < 0 || uint64_t(count) > uint64_t(m_limits.maxEntries) + 1)
      return Refuse(Refusal::TooBig, std::to_string(count) + " entries, more than " + std::to_string(m_limits.maxEntries));

    // The manifest first: a newer format may lay its entries out otherwise.
    const zip_int64_t manifestIndex = zip_name_locate(m_zip, MANIFEST_NAME, ZIP_FL_ENC_RAW);
    if (manifestIndex < 0) return Refuse(Refusal::NotAStoryFile, "no manifest.json");
    Bytes manifestBytes;
    std::string why;
    if (!ReadWhole(zip_uint64_t(manifestIndex), kManifestBytes, manifestBytes, why))
      return Refuse(Refusal::Damaged, "manifest.json: " + why);
    std::optional<Manifest> manifest =
        ReadManifest(std::string_view(reinterpret_cast<const char*>(manifestBytes.data()), manifestBytes.size()), &why);
    if (!manifest) return Refuse(Refusal::Damaged, why);
    // Checked before the entries are looked at, so a file from a newer format is reported as newer
    // and not as unsafe or damaged because of a name this build doesn't know.
    if (manifest->format > FORMAT_VERSION)
      return Refuse(Refusal::Newer, "format version " + std::to_string(manifest->format) + "; this build reads up to " +
                                        std::to_string(FORMAT_VERSION));
    m_report.kind = manifest->kind;

    // Points into `manifest->entries`, so the manifest must stay unchanged and in scope for the
    // rest of this method. What is needed later is copied into m_order.
    std::unordered_map<std::string, const ManifestEntry*> stated;
    for (const ManifestEntry& e : manifest->entries)
      if (!stated.emplace(e.path, &e).second) return Refuse(Refusal::Damaged, "the manifest names " + e.path + " twice");

    std::unordered_set<std::string> names;
    // Keeps the first mismatch with the manifest and lets the loop go on, so a worse finding in a
    // later entry still decides the refusal.
    std::string unlisted;
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
      zip_stat_t st;
      if (zip_stat_index(m_zip, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
        return Refuse(Refusal::Damaged, zip_strerror(m_zip));
      const std::string name = st.name;
      if (UnsafeName(name)) return Refuse(Refusal::Unsafe, "an entry named \"" + name.substr(0, 200) + "\"");
      zip_uint8_t system = 0;
      zip_uint32_t attributes = 0;
      if (zip_file_get_external_attributes(m_zip, i, 0, &system, &attributes) == 0 && system == ZIP_OPSYS_UNIX) {
        // For an archive made on Unix the file mode sits in the upper 16 bits. 0x81A40000 gives
        // octal 100644, a regular file, and passes; 0xA1FF0000 gives 120777, a symbolic link, and
        // is refused. A mode of 0 means none was recorded and passes too.
        const mode_t mode = mode_t(attributes >> 16);
        if (mode != 0 && !S_ISREG(mode)) return Refuse(Refusal::Unsafe, name + " is a link, a folder or a device");
      }
      if (!names.insert(name).second) return Refuse(Refusal::Unsafe, name + " is in the file twice");
      if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        return Refuse(Refusal::NotAStoryFile, name + " is encrypted");
      // The 0 asks libzip whether it can decompress the method, not whether it can compress with
      // it.
      if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0))
        return Refuse(Refusal::NotAStoryFile, name + " is compressed in a way this build does not read");
      if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) return Refuse(Refusal::Damaged, name + " has no size");
      if (st.size > m_limits.maxEntryBytes)
        return Refuse(Refusal::TooBig, name + ": " + std::to_string(st.size) + " bytes, more than " +
                                           std::to_string(m_limits.maxEntryBytes));
      // Added only after the entry passed its own limit, and compared at once, so the sum goes
      // past maxBytes by less than one largest entry before the file is refused.
      total += st.size;
      if (total > m_limits.maxBytes)
        return Refuse(Refusal::TooBig, "more than " + std::to_string(m_limits.maxBytes) + " bytes in all");
      // Written as a product, so a packed size of 0 needs no division. With a ratio limit of 100,
      // say, an entry of 1,000,000 bytes packed into 9,000 is refused, as 900,000 is less; one
      // packed into 10,000 passes.
      if (st.size > kRatioFloor && double(st.size) > m_limits.maxRatio * double(std::max<zip_uint64_t>(st.comp_size, 1)))
        return Refuse(Refusal::TooBig, name + " unpacks to more than " + std::to_string(int(m_limits.maxRatio)) +
                                           " times its packed size");
      // The manifest can't list itself, so it leaves here, after the checks on its name, its size
      // and the total.
      if (zip_int64_t(i) == manifestIndex) continue;
      std::optional<EntryName> parsed = ParseEntryName(name);
      if (!parsed) return Refuse(Refusal::Unsafe, name + " is not a place in the data folder");
      // What is unsafe is refused as such, wherever it stands: the manifest is looked at last.
      auto it = stated.find(name);
      if (it == stated.end()) {
        if (unlisted.empty()) unlisted = name + " is not in the manifest";
        continue;
      }
      if (it->second->size != st.size && unlisted.empty()) unlisted = name + " is not the size the manifest says";
      // The checksum kept is the manifest's, not the archive directory's; ReadEntry compares the
      // unpacked bytes with it.
      m_order.push_back({i, *parsed, it->second->crc32, st.size});
    }
    if (!unlisted.empty()) return Refuse(Refusal::Damaged, unlisted);
    // The names here are unique and each was found in the manifest, so equal counts mean a
    // one-to-one match. Fewer here means that the manifest promises an entry the archive lacks.
    if (m_order.size() != stated.size()) return Refuse(Refusal::Damaged, "the manifest names entries the file does not hold");
    m_phase = Phase::Read;
    m_next = 0;
  }

  // Reads an entry whole, no more than `limit` bytes; false with `why` when it cannot.
  bool ReadWhole(zip_uint64_t index, uint64_t limit, Bytes& out, std::string& why) {
    zip_stat_t st;
    if (zip_stat_index(m_zip, index, 0, &st) != 0 || st.size > limit) {
      why = "too big";
      return false;
    }
    zip_file_t* file = zip_fopen_index(m_zip, index, 0);
    if (!file) {
      why = zip_strerror(m_zip);
      return false;
    }
    // One byte more than stated, to notice an entry that unpacks to more. With 10 stated the
    // buffer holds 11: a correct entry ends at 10, a longer one fills the eleventh byte and is
    // refused without its rest being unpacked. It also keeps the buffer from being empty for an
    // entry of 0 bytes.
    out.resize(size_t(st.size) + 1);
    size_t at = 0;
    for (;;) {
      const zip_int64_t n = zip_fread(file, out.data() + at, out.size() - at);
      if (n < 0) {
        why = zip_file_strerror(file);
        zip_fclose(file);
        return false;
      }
      if (n == 0) break;
      at += size_t(n);
      if (at == out.size()) {  // more than its stated size
        why = "longer than it says";
        zip_fclose(file);
        return false;
      }
    }
    zip_fclose(file);
    if (at != st.size) {
      why = "shorter than it says";
      return false;
    }
    // Drops the spare byte, so that the checksum and the size checks see just the entry.
    out.resize(at);
    return true;
  }

  // --- reading every entry --------------------------------------------------------------------

  struct Entry {
    zip_uint64_t index;
    EntryName name;
    uint32_t crc32;
    uint64_t size;
  };

  // Unreadable or altered bytes refuse the whole file. A document whose bytes are intact but whose
  // text can't be parsed only fails itself, and what needs it, when the import is planned.
  void ReadEntry(const Entry& e) {
    Bytes bytes;
    std::string why;
    if (!ReadWhole(e.index, m_limits.maxEntryBytes, bytes, why))
      return Refuse(Refusal::Damaged, DocumentOrPicture(e) + ": " + why);
    if (Crc(bytes) != e.crc32) return Refuse(Refusal::Damaged, DocumentOrPicture(e) + " does not match its checksum");
    if (e.name.picture) {
      (e.name.kind == DocumentKind::Character ? m_characterPictures : m_tilePictures)[e.name.frame] = std::move(bytes);
      return;
    }
    if (e.name.companion) {
      m_soundAudio[e.name.id] = std::move(bytes);
      return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    switch (e.name.kind) {
      case DocumentKind::Character: Parse(m_characters, e.name.id, text, data::FileFormat::ReadCharacter); break;
      case DocumentKind::Tile: Parse(m_tiles, e.name.id, text, data::FileFormat::ReadTile); break;
      case DocumentKind::Background: Parse(m_backgrounds, e.name.id, text, data::FileFormat::ReadBackground); break;
      case DocumentKind::Scene: Parse(m_scenes, e.name.id, text, data::FileFormat::ReadScene); break;
      case DocumentKind::Story: Parse(m_stories, e.name.id, text, data::FileFormat::ReadStory); break;
      case DocumentKind::Sound: Parse(m_sounds, e.name.id, text, data::FileFormat::ReadSound); break;
    }
  }

  static std::string DocumentOrPicture(const Entry& e) {
    if (e.name.picture) return PictureEntry(e.name.kind, e.name.frame);
    return e.name.companion ? CompanionEntry(e.name.kind, e.name.id) : DocumentEntry(e.name.kind, e.name.id);
  }

  template <class Doc, class Reader>
  static void Parse(InTable<Doc>& table, const Guid& id, std::string_view text, Reader read) {
    // The record is made even when reading fails, so planning can tell a document that could not
    // be read from one that is not in the file.
    In<Doc>& in = table[id];
    in.doc = read(text, &in.error);
    if (!in.doc) {
      if (in.error.empty()) in.error = "an empty document";
    } else if (in.doc->guid != id) {
      in.error = "its id is not the one in its name";
      in.doc = nullptr;
    }
  }

  // --- planning -------------------------------------------------------------------------------

  // Fails every document of a kind whose pictures are not frame pictures; returns whether
  // the document's pictures equal the live ones.
  template <class Frames>
  bool CheckPictures(const Frames& frames, const std::unordered_map<std::string, Bytes>& pictures, std::string& error) {
    // The result alone doesn't tell a failure from a difference: callers must look at `error`
    // first. A picture the file lacks is no failure; it counts as equal only when the library has
    // none under that name either.
    bool same = true;
    for (const std::string& frame : frames) {
      auto it = pictures.find(frame);
      engine::TexturePtr live = m_store.GetTexture(frame);
      if (it == pictures.end()) {
        same = same && !live;
        continue;
      }
      if (it->second.size() != size_t(data::FRAME_BYTES)) {
        error = "picture " + frame + ": " + std::to_string(it->second.size()) + " bytes, expected " +
                std::to_string(data::FRAME_BYTES);
        return false;
      }
      same = same && live && live->GetRawData() == it->second;
    }
    return same;
  }

  bool FrameTaken(const std::string& frame) const { return m_store.textureTable.count(frame) > 0; }

  template <class Doc>
  static void Decide(In<Doc>& in, bool liveExists) {
    // Expects sameAsLive to be set. An id the library lacks gives Added, an equal document
    // Skipped, a different one under the same id Copied, so the library's own is not overwritten.
    in.decided = true;
    if (!liveExists) {
      in.outcome = Outcome::Added;
    } else if (in.sameAsLive) {
      in.outcome = Outcome::Skipped;
      in.reason = kSame;
    } else {
      in.outcome = Outcome::Copied;
    }
  }

  template <class Doc>
  static void Fail(In<Doc>& in, const std::string& why) {
    // The document stays in the record, so the report can still give its name when it was read;
    // the outcome keeps it from being written.
    in.decided = true;
    in.outcome = Outcome::Failed;
    in.reason = why;
  }

  // A document's id in the library: kept, or fresh for a copy.
  template <class Doc>
  static Guid FinalId(const In<Doc>& in, const Guid& id, IdMap& map) {
    // Only a copy enters the map, and asking again gives the same fresh id, so all references to
    // it agree. Call it after the outcome is final: an entry made for a document that is then
    // skipped would point references at an id that is not stored.
    if (in.outcome != Outcome::Copied) return id;
    auto it = map.find(id);
    if (it == map.end()) it = map.emplace(id, Guid::NewGuid()).first;
    return it->second;
  }

  // Decides every outcome without changing the store. The order matters: sounds, characters, tiles
  // and backgrounds must have their outcomes and new ids before the stories, because a story fails
  // with a missing part and its scenes are compared with those ids already in place.
  void Plan() {
    // Recorded sounds: the document and its audio read as the store reads them, and checked
    // against each other. A story naming one that fails still comes in; its block plays nothing.
    for (auto& [id, in] : m_sounds) {
      if (!in.doc) {
        Fail(in, in.error);
        continue;
      }
      auto audio = m_soundAudio.find(id);
      if (audio == m_soundAudio.end()) {
        Fail(in, "its audio is missing");
        continue;
      }
      std::string error;
      // The cap is a number of samples, the rate times the longest length in seconds. The cast to
      // size_t comes before the multiplication, so that is not done in a narrower type.
      std::optional<std::vector<int16_t>> samples = data::SoundFormat::ReadWav(
          audio->second, in.doc->sampleRate, size_t(in.doc->sampleRate) * data::MAX_SOUND_SECONDS, &error);
      // The file's bytes are no longer needed, whether or not they could be read. Dropping them
      // now keeps each sound from being held twice.
      m_soundAudio.erase(audio);
      if (!samples) {
        Fail(in, "its audio: " + error);
        continue;
      }
      if (samples->size() != size_t(in.doc->length)) {
        Fail(in, "its audio holds " + std::to_string(samples->size()) + " samples, its document says " +
                     std::to_string(in.doc->length));
        continue;
      }
      data::SoundPtr live = m_store.GetSound(id);
      const DataManager::RecordedAudio* liveAudio = m_store.GetSoundAudio(id);
      // Documents are compared as this build would write them, not as the file's bytes, so another
      // layout of the same content still counts as the same. The samples must be compared before
      // they are moved away below.
      in.sameAsLive = live && liveAudio && liveAudio->samples() == *samples &&
                      data::FileFormat::Write(*live) == data::FileFormat::Write(*in.doc);
      m_soundSamples[id] = std::move(*samples);
      Decide(in, live != nullptr);
      if (in.outcome == Outcome::Copied) FinalId(in, id, m_soundIds);
    }
    // Characters.
    for (auto& [id, in] : m_characters) {
      if (!in.doc) {
        Fail(in, in.error);
        continue;
      }
      std::string error;
      const bool same = CheckPictures(in.doc->frames, m_characterPictures, error);
      if (!error.empty()) {
        Fail(in, error);
        continue;
      }
      // A built-in character's id counts as taken like one of the user's, and the built-in wins if
      // both tables have it. A changed character under such an id therefore comes in as a copy.
      const data::CharacterData* live = nullptr;
      if (auto it = m_store.customCharacters.find(id); it != m_store.customCharacters.end()) live = it->second.get();
      if (auto it = m_store.premadeCharacterTable.find(id); it != m_store.premadeCharacterTable.end()) live = it->second.get();
      in.sameAsLive = live && same && data::FileFormat::Write(*live) == data::FileFormat::Write(*in.doc);
      Decide(in, live != nullptr);
      if (in.outcome == Outcome::Copied) FinalId(in, id, m_characterIds);
    }
    // Tiles, as documents on their own first; a background decides for its own below.
    for (auto& [id, in] : m_tiles) {
      if (!in.doc) {
        Fail(in, in.error);
        continue;
      }
      std::string error;
      const bool same = CheckPictures(in.doc->frames, m_tilePictures, error);
      if (!error.empty()) {
        Fail(in, error);
        continue;
      }
      auto live = m_store.tileTable.find(id);
      // Only the comparison is noted here; the tile stays undecided, because its outcome depends
      // on what happens to the background that names it.
      in.sameAsLive = live != m_store.tileTable.end() && same &&
                      data::FileFormat::Write(*live->second) == data::FileFormat::Write(*in.doc);
    }
    // Backgrounds: the same as the library's only with all their tiles; a background that
    // comes in brings its own tiles, copies where the library has their ids.
    for (auto& [id, in] : m_backgrounds) {
      if (!in.doc) {
        Fail(in, in.error);
        continue;
      }
      std::vector<Guid> tiles = in.doc->tileset;
      tiles.insert(tiles.end(), in.doc->drawnTiles.begin(), in.doc->drawnTiles.end());
      bool same = true, failed = false;
      for (const Guid& tile : tiles) {
        if (tile.IsEmpty()) continue;
        auto t = m_tiles.find(tile);
        if (t == m_tiles.end()) {
          // A tile the file doesn't carry is fine as long as the library has it, so a background
          // can refer to tiles that were not exported with it.
          if (!m_store.tileTable.count(tile)) failed = true;
          continue;
        }
        // An undecided tile still has the default outcome, hence the test of `decided`. One tile
        // that differs from the library's makes the whole background count as different.
        if (t->second.decided && t->second.outcome == Outcome::Failed) failed = true;
        same = same && t->second.sameAsLive;
      }
      if (failed) {
        Fail(in, "a tile of it is missing or could not be read");
        for (const Guid& tile : tiles)
          if (auto t = m_tiles.find(tile); t != m_tiles.end() && !t->second.decided) Fail(t->second, "its background could not come in");
        continue;
      }
      const data::BackgroundData* live = nullptr;
      if (auto it = m_store.backgroundTable.find(id); it != m_store.backgroundTable.end()) live = it->second.get();
      // Built-in backgrounds are held in a list apart from the table, so they are searched too;
      // otherwise one of their ids would look free.
      for (const data::BackgroundPtr& bg : m_store.PremadeBackgrounds)
        if (bg->guid == id) live = bg.get();
      in.sameAsLive = live && same && data::FileFormat::Write(*live) == data::FileFormat::Write(*in.doc);
      Decide(in, live != nullptr);
      for (const Guid& tile : tiles) {
        auto t = m_tiles.find(tile);
        if (t == m_tiles.end() || t->second.decided) continue;
        Decide(t->second, m_store.tileTable.count(tile) > 0);
        // Suppose the library has background B with tile T, and the file has a changed B with the
        // same T. B is Copied, and T, Skipped on its own, becomes Copied too, so the new B gets a
        // new T and later drawing on one background can't change the other.
        if (in.outcome != Outcome::Skipped && t->second.outcome == Outcome::Skipped) {
          t->second.outcome = Outcome::Copied;  // the library's tile stays its background's own
          t->second.reason.clear();
        }
        if (in.outcome == Outcome::Skipped) {
          t->second.outcome = Outcome::Skipped;
          t->second.reason = kSame;
        }
        // Comes after both corrections above, so a fresh id is given only if the tile really ends
        // as a copy.
        FinalId(t->second, tile, m_tileIds);
      }
      if (in.outcome == Outcome::Copied) FinalId(in, id, m_backgroundIds);
    }
    for (auto& [id, in] : m_tiles)
      if (!in.decided) {
        // What is left belongs to no background in the file that could be read, so it is judged on
        // its own.
        Decide(in, m_store.tileTable.count(id) > 0);
        FinalId(in, id, m_tileIds);
      }
    // Stories with their scenes, whole or not at all.
    std::set<Guid> sceneOfAStory;
    for (auto& [id, in] : m_stories) {
      if (!in.doc) {
        Fail(in, in.error);
        continue;
      }
      std::string missing;
      bool same = true;
      // The file's own character counts before the library's: if it failed, the story fails even
      // when the library has one under that id. One the file doesn't carry must be in the library,
      // the user's or built in.
      auto character = [&](const Guid& c) {
        if (c.IsEmpty()) return;
        auto it = m_characters.find(c);
        if (it == m_characters.end()) {
          if (!m_store.customCharacters.count(c) && !m_store.IsCharacterPremade(c)) missing = "a character of it is missing";
        } else if (it->second.outcome == Outcome::Failed) {
          missing = "a character of it could not be read";
        }
      };
      for (const Guid& c : in.doc->characters) character(c);
      for (const Guid& s : in.doc->scenes) {
        // Noted even if the story fails later, so that the scene is reported with its story and
        // not a second time among the loose ones.
        sceneOfAStory.insert(s);
        auto it = m_scenes.find(s);
        if (it == m_scenes.end() || !it->second.doc) {
          missing = it == m_scenes.end() ? "a scene of it is missing" : "a scene of it could not be read: " + it->second.error;
          continue;
        }
        const data::SceneData& scene = *it->second.doc;
        for (const auto& [actor, _] : scene.actorData) character(actor);
        if (!scene.background.IsEmpty()) {
          auto bg = m_backgrounds.find(scene.background);
          if (bg == m_backgrounds.end()) {
            if (!m_store.backgroundTable.count(scene.background) && !m_store.IsBackgroundPremade(scene.background))
              missing = "a background of it is missing";
          } else if (bg->second.outcome == Outcome::Failed) {
            missing = "a background of it could not be read";
          }
        }
        auto live = DataManager::sceneTable.find(s);
        // Compared with its references already mapped. If an actor came in as a copy, the mapped
        // scene names the new id, differs from the library's scene, and so the story comes in as a
        // copy that uses the new character.
        same = same && live != DataManager::sceneTable.end() &&
               data::FileFormat::Write(*live->second) == data::FileFormat::Write(Remapped(scene));
      }
      if (!missing.empty()) {
        Fail(in, missing);
        for (const Guid& s : in.doc->scenes)
          if (auto it = m_scenes.find(s); it != m_scenes.end() && !it->second.decided) Fail(it->second, "its story could not come in");
        continue;
      }
      auto live = DataManager::storyTable.find(id);
      in.sameAsLive = live != DataManager::storyTable.end() && same &&
                      data::FileFormat::Write(*live->second) == data::FileFormat::Write(Remapped(*in.doc, false));
      Decide(in, live != DataManager::storyTable.end());
      for (const Guid& s : in.doc->scenes) {
        // The record exists and holds a document: a scene that was absent or unreadable would have
        // failed the story above.
        In<data::SceneData>& scene = m_scenes[s];
        if (scene.decided) continue;  // a scene two stories name goes with the first
        scene.decided = true;
        if (in.outcome == Outcome::Skipped) {
          scene.outcome = Outcome::Skipped;
          scene.reason = kSame;
        } else {
          // A story's scenes are its own: one whose id is taken comes in as a copy.
          scene.outcome = DataManager::sceneTable.count(s) ? Outcome::Copied : Outcome::Added;
          FinalId(scene, s, m_sceneIds);
        }
      }
      if (in.outcome == Outcome::Copied) FinalId(in, id, m_storyIds);
    }
    // Scenes that no story settled: readable ones are listed as skipped and not stored, the others
    // as failed.
    for (auto& [id, in] : m_scenes)
      if (!in.decided) {
        in.decided = true;
        in.outcome = in.doc ? Outcome::Skipped : Outcome::Failed;
        in.reason = in.doc ? "in no story" : in.error;
      }

    // The report and the save steps: sounds, characters, backgrounds with their tiles, lone
    // tiles, then each story with its scenes.
    auto item = [&](DocumentKind kind, const Guid& id, const auto& in, const IdMap& ids) {
      // Reports the id the document will have in the library. It must run before the writing,
      // which takes the documents out of their records and their names with them.
      m_report.items.push_back({kind, Mapped(ids, id), in.doc ? in.doc->name : std::string(), in.outcome, in.reason});
      return m_report.items.size() - 1;
    };
    // Skipped and failed documents get a line in the report but no save step of their own.
    auto writes = [](const auto& in) { return in.outcome == Outcome::Added || in.outcome == Outcome::Copied; };
    for (auto& [id, in] : m_sounds) {
      size_t k = item(DocumentKind::Sound, id, in, m_soundIds);
      if (writes(in)) m_units.push_back({DocumentKind::Sound, id, {k}});
    }
    for (auto& [id, in] : m_characters) {
      size_t k = item(DocumentKind::Character, id, in, m_characterIds);
      if (writes(in)) m_units.push_back({DocumentKind::Character, id, {k}});
    }
    std::set<Guid> tileOfABackground;
    for (auto& [id, in] : m_backgrounds) {
      Unit unit{DocumentKind::Background, id, {}};
      if (in.doc) {
        std::set<Guid> seen;
        for (const auto* list : {&in.doc->tileset, &in.doc->drawnTiles})
          for (const Guid& tile : *list) {
            auto t = m_tiles.find(tile);
            // A tile that several backgrounds use is reported once, under the first of them in id
            // order.
            if (t == m_tiles.end() || !seen.insert(tile).second || tileOfABackground.count(tile)) continue;
            tileOfABackground.insert(tile);
            unit.items.push_back(item(DocumentKind::Tile, tile, t->second, m_tileIds));
          }
      }
      unit.items.push_back(item(DocumentKind::Background, id, in, m_backgroundIds));
      if (writes(in)) m_units.push_back(std::move(unit));
    }
    for (auto& [id, in] : m_tiles) {
      if (tileOfABackground.count(id)) continue;
      size_t k = item(DocumentKind::Tile, id, in, m_tileIds);
      if (writes(in)) m_units.push_back({DocumentKind::Tile, id, {k}});
    }
    for (auto& [id, in] : m_scenes)
      if (!sceneOfAStory.count(id)) item(DocumentKind::Scene, id, in, m_sceneIds);
    for (auto& [id, in] : m_stories) {
      Unit unit{DocumentKind::Story, id, {}};
      if (in.doc)
        for (const Guid& s : in.doc->scenes)
          if (auto it = m_scenes.find(s); it != m_scenes.end())
            unit.items.push_back(item(DocumentKind::Scene, s, it->second, m_sceneIds));
      unit.items.push_back(item(DocumentKind::Story, id, in, m_storyIds));
      if (writes(in)) m_units.push_back(std::move(unit));
    }
  }

  // A scene with the references that follow copies: its background, its actors, the
  // characters its signals go between and the recorded sounds it plays.
  data::SceneData Remapped(const data::SceneData& scene) const {
    data::SceneData out = scene;
    out.background = Mapped(m_backgroundIds, scene.background);
    // Actors are keyed by character id, so the table is rebuilt under the mapped ids; changing the
    // values in place would leave the old keys.
    out.actorData.clear();
    for (const auto& [actor, a] : scene.actorData) {
      data::ActorData copy = a;
      if (copy.commands)
        for (data::CommandData& c : *copy.commands) {
          if (std::string* value = c.stringArgs.Find(std::string_view(data::RECORDING_ARG)))
            if (std::optional<Guid> id = Guid::Parse(*value)) {
              const Guid mapped = Mapped(m_soundIds, *id);
              // Written back only when the id changes. Otherwise the argument keeps its exact
              // text, which matters because the result is compared with the library's scene as
              // text.
              if (mapped != *id) *value = mapped.ToString();
            }
          // Only these two commands have their "From" and "To" read as characters; arguments of
          // the same name on another command are left alone, as is text that is not an id.
          if (c.function != data::CommandFunction::Broadcast && c.function != data::CommandFunction::WaitForBroadcast) continue;
          for (const char* arg : {"From", "To"})
            if (std::string* value = c.stringArgs.Find(std::string_view(arg)))
              if (std::optional<Guid> id = Guid::Parse(*value)) {
                const Guid mapped = Mapped(m_characterIds, *id);
                if (mapped != *id) *value = mapped.ToString();
              }
        }
      out.actorData.Set(Mapped(m_characterIds, actor), std::move(copy));
    }
    return out;
  }
  // `scenes` is false while planning, when scene ids are not settled, and true when the story is
  // written and must name its scenes as they were stored.
  data::StoryData Remapped(const data::StoryData& story, bool scenes) const {
    data::StoryData out = story;
    for (Guid& c : out.characters) c = Mapped(m_characterIds, c);
    if (scenes)
      for (Guid& s : out.scenes) s = Mapped(m_sceneIds, s);
    return out;
  }

  // --- writing --------------------------------------------------------------------------------

  // The frame names a document comes in with: fresh for a copy, and for a name the library
  // already uses; the pictures go into the store's table under them.
  // The file's bytes go once they are a picture; a frame two documents name is copied.
  template <class Frames>
  void TakePictures(Frames& frames, std::unordered_map<std::string, Bytes>& pictures, bool copy,
                    const std::function<std::string(size_t)>& fresh, std::vector<std::string>& added) {
    for (size_t i = 0; i < frames.size(); ++i) {
      // The file's name is kept before the frame is renamed, since both picture tables are keyed
      // by it.
      const std::string from = frames[i];
      if (copy || FrameTaken(from)) frames[i] = fresh(i);
      engine::TexturePtr picture;
      if (auto it = pictures.find(from); it != pictures.end()) {
        picture = engine::Texture::Create(data::FRAME_SIZE, data::FRAME_SIZE);
        // Planning has made sure that each picture of a document to be written has FRAME_BYTES
        // bytes.
        picture->LoadRawData(it->second.data(), it->second.size());
        picture->Apply();
        pictures.erase(it);
        m_made[from] = picture;
      } else if (auto made = m_made.find(from); made != m_made.end()) {
        picture = engine::Texture::Create(data::FRAME_SIZE, data::FRAME_SIZE);
        // The bytes went with the first document that named this frame, so the pixels come from
        // its texture. Each document gets a texture of its own, and drawing on one doesn't alter
        // the other.
        picture->CopyFrom(*made->second);
        picture->Apply();
      }
      // Only names that were free are noted for undoing, so that taking a failed unit back can't
      // remove a picture the library had before. The test must come before the assignment below,
      // which makes the name taken.
      if (!FrameTaken(frames[i])) added.push_back(frames[i]);
      m_store.textureTable[frames[i]] = std::move(picture);
    }
  }

  struct Undo {
    std::vector<std::string> frames;
    std::vector<std::function<void()>> steps;
  };

  data::TilePtr TakeTile(const Guid& id, Undo& undo) {
    In<data::TileData>& in = m_tiles[id];
    // Relies on a failed unit ending the import: if the document is gone, the unit that took it
    // succeeded and the tile is in the table under its final id.
    if (!in.doc) return m_store.tileTable.at(Mapped(m_tileIds, id));  // another background's, already in
    data::TilePtr tile = std::move(in.doc);
    tile->guid = Mapped(m_tileIds, id);
    TakePictures(tile->frames, m_tilePictures, in.outcome == Outcome::Copied,
                 [](size_t) { return Guid::NewGuid().ToString(); }, undo.frames);
    m_store.tileTable[tile->guid] = tile;
    undo.steps.push_back([this, g = tile->guid] { m_store.tileTable.erase(g); });
    return tile;
  }

  // Puts the documents of one unit into the store's tables, saves them, and takes them out again
  // if a save fails. The pieces a document names are saved before it, so a failure can't leave a
  // background or a story on the disk whose parts were never written.
  void WriteUnit(const Unit& unit) {
    bool saved = true;
    Undo undo;
    // Whether what was handed over is on the disk: with the writer on its thread that is known
    // once it is written, and a document naming others is saved only after they are.
    // `onDisk` also flushes them, for what comes next names them.
    auto failedLater = std::make_shared<bool>(false);
    // The flag is shared with the callback because a save may report its failure after this method
    // has returned. A writer that doesn't drain in time counts as a failure as well.
    auto written = [&] {
      m_store.WhenSavesFail([failedLater] { *failedLater = true; });
      if (engine::BackgroundWriter::Threaded() && !engine::BackgroundWriter::Drain(engine::BackgroundWriter::DRAIN_SECONDS))
        return false;
      return !*failedLater;
    };
    auto onDisk = [&] { return written() && engine::BackgroundWriter::Flush(); };
    switch (unit.kind) {
      case DocumentKind::Character: {
        In<data::CharacterData>& in = m_characters[unit.id];
        data::CharacterPtr c = std::move(in.doc);
        c->guid = Mapped(m_characterIds, unit.id);
        const bool copy = in.outcome == Outcome::Copied;
        // The frames of a copy are named after its new id and the frame's number. A character that
        // keeps its id gets here only when a name is already taken, so it uses a random id instead
        // of one that could collide again.
        TakePictures(c->frames, m_characterPictures, copy,
                     [copy, g = c->guid](size_t i) { return DataManager::CharacterFrameName(copy ? g : Guid::NewGuid(), int(i)); },
                     undo.frames);
        m_store.customCharacters[c->guid] = c;
        m_store.sortedCharacterList.push_back(c->guid);
        undo.steps.push_back([this, g = c->guid] {
          m_store.customCharacters.erase(g);
          std::erase(m_store.sortedCharacterList, g);
        });
        saved = m_store.SaveCharacter(*c);
        break;
      }
      case DocumentKind::Tile: {
        data::TilePtr tile = TakeTile(unit.id, undo);
        saved = m_store.SaveTile(tile);
        break;
      }
      case DocumentKind::Background: {
        In<data::BackgroundData>& in = m_backgrounds[unit.id];
        std::set<Guid> seen;
        for (const auto* list : {&in.doc->tileset, &in.doc->drawnTiles})
          for (const Guid& t : *list) {
            auto it = m_tiles.find(t);
            if (it == m_tiles.end() || !seen.insert(t).second) continue;
            // Skipped tiles are the library's own and stay as they are; the mapping below leaves
            // their ids unchanged.
            if (it->second.outcome != Outcome::Added && it->second.outcome != Outcome::Copied) continue;
            // The save comes first in the condition, so it runs for each tile even after an
            // earlier one failed, while one failure still keeps `saved` false.
            saved = m_store.SaveTile(TakeTile(t, undo)) && saved;
          }
        data::BackgroundPtr bg = std::move(in.doc);
        bg->guid = Mapped(m_backgroundIds, unit.id);
        for (Guid& t : bg->tileset) t = Mapped(m_tileIds, t);
        for (Guid& t : bg->drawnTiles) t = Mapped(m_tileIds, t);
        m_store.backgroundTable[bg->guid] = bg;
        m_store.sortedBGList.push_back(bg->guid);
        undo.steps.push_back([this, g = bg->guid] {
          m_store.backgroundTable.erase(g);
          std::erase(m_store.sortedBGList, g);
        });
        // A failed tile leaves the background unsaved; the tables are put right at the end of the
        // method.
        if (saved) saved = onDisk() && m_store.SaveBackground(*bg);
        break;
      }
      case DocumentKind::Story:
      case DocumentKind::Scene: {
        In<data::StoryData>& in = m_stories[unit.id];
        for (const Guid& s : in.doc->scenes) {
          In<data::SceneData>& scene = m_scenes[s];
          // Not one to write, or one an earlier story that names it too already brought.
          if ((scene.outcome != Outcome::Added && scene.outcome != Outcome::Copied) || !scene.doc) continue;
          // Remapped while the document is still there, then the record is emptied. That frees
          // memory and is how a later story sees that the scene is already in.
          auto copy = std::make_shared<data::SceneData>(Remapped(*scene.doc));
          scene.doc.reset();
          copy->guid = Mapped(m_sceneIds, s);
          DataManager::sceneTable[copy->guid] = copy;
          undo.steps.push_back([g = copy->guid] { DataManager::sceneTable.erase(g); });
          saved = m_store.SaveScene(*copy) && saved;
        }
        // The wait for the disk is skipped if a scene already failed, and the story, which names
        // the scenes, is not saved in either case.
        if (!saved || !onDisk()) {
          saved = false;
          break;
        }
        auto story = std::make_shared<data::StoryData>(Remapped(*in.doc, true));
        in.doc.reset();
        story->guid = Mapped(m_storyIds, unit.id);
        // Registered before the save, so a story entered into the table and the list by a save
        // that then fails is taken out too. Erasing what is not there does nothing.
        undo.steps.push_back([this, story] {
          DataManager::storyTable.erase(story->guid);
          std::erase(m_store.sortedStoryList, story);
        });
        saved = m_store.SaveStory(story);
        break;
      }
      case DocumentKind::Sound: {
        In<data::SoundData>& in = m_sounds[unit.id];
        data::SoundPtr sound = std::move(in.doc);
        sound->guid = Mapped(m_soundIds, unit.id);
        // Planning left samples for each sound that did not fail, so the entry is there.
        // Extracting it hands the samples over without a copy and frees the record.
        auto samples = m_soundSamples.extract(unit.id);
        saved = m_store.AddSound(sound, std::move(samples.mapped()));
        if (saved)
          undo.steps.push_back([this, g = sound->guid] {
            m_store.soundTable.erase(g);
            m_store.soundAudio.erase(g);
            std::erase(m_store.sortedSoundList, g);
          });
        break;
      }
    }
    // Waits once more, since the last document may still be with the writer. The counter goes up
    // once per unit, not per document.
    if (saved && written()) {
      ++m_store.documentsBroughtIn;
      return;
    }

    // Undone in reverse, the latest entry first, so a background or a story leaves the tables
    // before the tiles or scenes it names.
    for (auto it = undo.steps.rbegin(); it != undo.steps.rend(); ++it) (*it)();
    for (const std::string& frame : undo.frames) m_store.textureTable.erase(frame);
    // Starts at the unit that failed. If the third of five fails, m_next is 3: index 2 is marked
    // as not written, 3 and 4 as stopped. Earlier units keep their outcome and stay in the
    // library.
    for (size_t i = m_next - 1; i < m_units.size(); ++i)
      for (size_t k : m_units[i].items) {
        m_report.items[k].outcome = Outcome::Failed;
        m_report.items[k].reason = i + 1 == m_next ? "could not be written" : "stopped before it came in";
      }
    // Set directly and not through Refuse, which would clear the items that tell the user what did
    // come in.
    m_report.refusal = Refusal::CannotWrite;
    m_report.detail = "the data folder could not be written";
    Done();
  }

  // Held by reference for the whole import and by the undo steps, so the store must outlive the
  // task.
  DataManager& m_store;
  Limits m_limits;
  Report m_report;
  Phase m_phase = Phase::Open;
  zip_t* m_zip = nullptr;

  std::vector<Entry> m_order;
  // Counts through m_order while reading and through m_units while writing; Step sets it back to 0
  // in between.
  size_t m_next = 0;
  InTable<data::CharacterData> m_characters;
  InTable<data::TileData> m_tiles;
  InTable<data::BackgroundData> m_backgrounds;
  InTable<data::SceneData> m_scenes;
  InTable<data::StoryData> m_stories;
  InTable<data::SoundData> m_sounds;
  std::unordered_map<Guid, Bytes, data::GuidHash> m_soundAudio;  // as in the file, until planned
  std::unordered_map<Guid, std::vector<int16_t>, data::GuidHash> m_soundSamples;  // as read, until written
  std::unordered_map<std::string, Bytes> m_characterPictures, m_tilePictures;
  std::unordered_map<std::string, engine::TexturePtr> m_made;  // by the file's frame name
  // From the id in the file to the id in the library, with entries only for documents that come in
  // as copies.
  IdMap m_characterIds, m_tileIds, m_backgroundIds, m_sceneIds, m_storyIds, m_soundIds;
  std::vector<Unit> m_units;
};

}  // namespace

// Opens nothing yet: the file is first touched by the first Step, so a bad path shows up in the
// report and not here.
std::unique_ptr<Task> Import(DataManager& store, std::string path, Limits limits) {
  return std::make_unique<ImportTask>(store, std::move(path), limits);
}

}  // namespace storyfiles
