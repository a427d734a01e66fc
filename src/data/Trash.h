#pragma once
// The trash: the characters, backgrounds and stories deleted in the libraries and the story
// list, kept so that a deletion can be undone. Deleting such a document moves each of its
// files into trash/<id>/ under the data folder, at the path it has from the data folder (the
// document first, then what it names: frames, tiles, scenes); putting it back moves them the
// other way, what the document names first, so a document on disk never names a file that is
// not there. Files keep their times (the moves are renames), so a document comes back to its
// place in the listings. The stored formats are unchanged and nothing at start-up reads the
// trash. Only the newest KEEP deletions are kept.
#include <cstdint>
#include <string>
#include <vector>

#include "data/DocumentModel.h"

namespace data {

enum class TrashKind { Character, Background, Story };

class Trash {
 public:
  static constexpr size_t KEEP = 30;

  struct Entry {
    Guid id;
    TrashKind kind = TrashKind::Character;
    std::string name;
    int64_t deletedNs = 0;   // when it went into the trash
    std::string folder;      // trash/<id>, a full path
  };

  // On the data folder `dataPath`.
  explicit Trash(std::string dataPath = {});

  // Moves `path`, a file of the data folder, into the trash folder of `document`.
  bool Discard(const Guid& document, const std::string& path) const;
  // The deletions in the trash, newest first.
  std::vector<Entry> List() const;
  // Moves every file of `id` back, the most deeply filed first (the document's frames, tiles
  // and scenes lie deeper than the document), then removes its trash folder. False when a
  // file could not be moved: what was not moved stays in the trash.
  bool PutBack(const Guid& id) const;
  // Removes all but the newest KEEP deletions.
  void Purge() const;

  std::string FolderOf(const Guid& id) const;
  // The document's own file inside its trash folder, for its kind.
  static std::string DocumentPath(const std::string& folder, TrashKind kind, const Guid& id);

 private:
  std::string m_dataPath;
  std::string m_folder;
};

}  // namespace data
