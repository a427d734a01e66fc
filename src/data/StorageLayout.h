#pragma once
// Where documents are stored: the one table of the data folder's layout (StorageLayout.cpp).
// Each kind of document has a folder holding one file per document, named by its GUID and the
// kind's ending; characters and tiles also keep a folder of frame pictures, one file per frame,
// and a recorded sound its samples in a file beside its document.
// Built-in resources are filed the same way, their parts joined with "/" and without endings.
// Loading, saving, deleting, the trash and the start-up sweep all go by this table.
#include <string>
#include <vector>

#include "data/DocumentModel.h"

namespace data {

enum class DocumentKind { Character, Background, Tile, Story, Scene, Sound };

// The layout under one root: the data folder, or a deleted document's trash folder, which
// holds its files at the paths they have from the data folder.
class StorageLayout {
 public:
  explicit StorageLayout(std::string root = {});

  std::string Folder(DocumentKind kind) const;
  // Empty for a kind without frame pictures.
  std::string PictureFolder(DocumentKind kind) const;
  std::string DocumentPath(DocumentKind kind, const Guid& id) const;
  std::string PicturePath(DocumentKind kind, const std::string& frame) const;
  // The file beside a document that holds its data (a sound's WAV); empty for a kind without.
  std::string CompanionPath(DocumentKind kind, const Guid& id) const;
  static std::string CompanionPattern(DocumentKind kind);
  // Every document and picture folder, in table order: a kind's folder, then its pictures'.
  std::vector<std::string> Folders() const;
  // Where deleted documents are kept, one folder each.
  std::string TrashFolder() const;
  // In a deleted scene's trash folder: where the scene stood (its story and its place there).
  std::string PlacePath() const;

  // "<guid><ending>".
  static std::string FileName(DocumentKind kind, const Guid& id);
  // What a folder listing of the kind's documents matches: "*<ending>".
  static std::string Pattern(DocumentKind kind);
  // The picture file of a frame: its name, for a tile with an ending added.
  static std::string PictureFileName(DocumentKind kind, const std::string& frame);
  // The built-in resource of a document or a frame picture.
  static std::string ResourcePath(DocumentKind kind, const std::string& name);
  static std::string PictureResourcePath(DocumentKind kind, const std::string& frame);

 private:
  std::string m_root;
};

}  // namespace data
