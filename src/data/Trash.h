#pragma once
// The trash: the characters, backgrounds, recorded sounds and stories deleted in the libraries
// and the story list, and the scenes deleted in the story editor, kept so that a deletion can be undone.
// Deleting such a document moves each of its files into trash/<id>/ under the data folder, at
// the path it has from the data folder (the document first, then what it names: frames, tiles,
// scenes); putting it back moves them the other way, what the document names first, so a
// document on disk never names a file that is not there. A scene's folder also holds its place
// (its story and its index there), written before the scene goes. Files keep their times (the
// moves are renames), so a document comes back to its place in the listings. The stored
// formats are unchanged and no loader reads the trash.
//
// Nothing here trusts what it finds in the trash folder. No link is followed: one on the way is
// skipped with a warning and left where it is. An entry is the folder named by the lowercase
// text of its id that holds that id's document, of that id; one whose document the library
// holds is not listed. Putting back moves only the document's own files, never over a file
// that is there. Only the newest KEEP entries are kept.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/DocumentModel.h"

namespace data {

enum class TrashKind { Character, Background, Story, Scene, Sound };

class Trash {
 public:
  static constexpr size_t KEEP = 30;

  struct Entry {
    Guid id;
    TrashKind kind = TrashKind::Character;
    std::string name;
    int64_t deletedNs = 0;  // when it went into the trash
    std::string folder;     // trash/<id>, a full path
    Guid story;             // a scene's story and its index there
    size_t index = 0;
  };
  // Whether the library holds the document of that kind and id.
  using LiveTest = std::function<bool(TrashKind kind, const Guid& id)>;

  // On the data folder `dataPath`.
  explicit Trash(std::string dataPath = {});

  // Moves `path`, a file of the data folder, into the trash folder of `document`. False
  // (logged), the file where it was, when it is no regular file or a link lies on either way.
  bool Discard(const Guid& document, const std::string& path) const;
  // Writes where a scene stands into its trash folder, before the scene goes.
  bool WritePlace(const Guid& scene, const Guid& story, size_t index) const;
  // The newest KEEP entries, newest first, less those whose document does not read.
  std::vector<Entry> List(const LiveTest& live) const;
  // Moves the entry's own files back, the document last; its folder stays (Forget). False, with
  // nothing moved, when the document does not read, a file would replace one in the library or
  // a link lies on the way back; false too when a move failed, what was not moved staying.
  bool PutBack(const Entry& entry) const;
  // Removes the trash folder of `id`, its document first.
  void Forget(const Guid& id) const;
  // Removes all but the newest KEEP entries.
  void Purge(const LiveTest& live) const;
  // At start-up, what a kill left: a trash folder without its document goes; a scene that had
  // left its story but not yet the library (`named` false for it) goes into the trash folder
  // waiting for it. Returns those scenes.
  std::vector<Guid> Sweep(const std::function<bool(const Guid& scene)>& named) const;

  // A file of the entry, read when it is a regular file there (no link followed).
  std::optional<std::string> ReadText(const Entry& entry, const std::string& relative, size_t maxBytes) const;
  // Whether the entry holds a regular file at `relative` (no link followed).
  static bool Holds(const Entry& entry, const std::string& relative);

 private:
  // The trash folder itself, when it is one (no link).
  bool Usable() const;
  // Each trash folder, newest first, that holds its id's document and whose document the
  // library does not hold, until `visit` returns false.
  void EachEntry(const LiveTest& live, const std::function<bool(Entry&)>& visit) const;
  // Reads the entry's document (and a scene's place); false when it does not read as the entry's.
  bool Read(Entry& entry) const;
  // The entry's own files from the data folder, what its document names first and the document
  // last; none when the document does not read.
  std::optional<std::vector<std::string>> OwnFiles(const Entry& entry) const;

  std::string m_dataPath;
  std::string m_folder;
};

}  // namespace data
