#pragma once
// Story files (.storystage): one story, or the whole library, as a zip that another device
// brings back. The entries are the documents and pictures at their paths in the data folder,
// with manifest.json (format version, app version, kind, creation time, counts and a checksum
// of every entry), found by name. The format is written down in docs/story-files.md.
//
// Export and import run in slices (Step) so the screen stays alive and shows the progress.
// An import never overwrites: an item whose id is free keeps it, one identical to a live one
// is skipped, one whose id is taken by another document comes in as a copy with fresh ids
// (and every reference inside the imported set follows it); each story comes in whole or not
// at all, through the store's atomic saves. A file from outside is untrusted: what breaks the
// limits below, or does not match its manifest, is refused with nothing written.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "data/StorageLayout.h"

namespace data {
class DataManager;
}

namespace storyfiles {

inline constexpr const char* FILE_ENDING = ".storystage";
inline constexpr int FORMAT_VERSION = 1;

// Far above anything the editors make (stated in the README).
struct Limits {
  size_t maxEntries = 200000;
  uint64_t maxBytes = uint64_t(2) << 30;  // uncompressed, all entries
  uint64_t maxEntryBytes = 64 << 20;
  double maxRatio = 200;  // uncompressed / compressed, per entry: more marks a zip bomb
};

enum class FileKind { Story, Library };

// Why a whole file was refused (none: it was not).
enum class Refusal { None, NotAStoryFile, Unsafe, TooBig, Damaged, Newer, CannotWrite };

struct Item {
  data::DocumentKind kind;
  data::Guid id;       // as stored now (a copy's fresh id)
  std::string name;
  enum class Outcome { Added, Copied, Skipped, Failed } outcome;
  std::string reason;  // for Skipped and Failed: the reader's reason, "the same as yours", ...
};

struct Report {
  Refusal refusal = Refusal::None;
  std::string detail;       // for the log and the grown-ups' corner
  FileKind kind = FileKind::Story;
  std::string path;         // the file written (export) or read (import)
  std::vector<Item> items;  // import: every document, stories last
};

// One export or import under way.
class Task {
 public:
  virtual ~Task() = default;
  // Does about `seconds` of the work; true once it is finished (then Result holds).
  virtual bool Step(double seconds) = 0;
  virtual float Progress() const = 0;  // 0 to 1
  virtual const Report& Result() const = 0;
  // Stops it: an export leaves no partial file; an import keeps the whole items already in.
  virtual void Cancel() = 0;
};

std::unique_ptr<Task> ExportStory(const data::DataManager& store, const data::StoryData& story, std::string path);
std::unique_ptr<Task> ExportLibrary(const data::DataManager& store, std::string path);
std::unique_ptr<Task> Import(data::DataManager& store, std::string path, Limits limits = {});

// Runs a task to its end at once (tests, `storystage --import FILE`).
Report RunToEnd(Task& task);

}  // namespace storyfiles
