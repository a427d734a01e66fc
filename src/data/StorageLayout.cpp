/*
 * Derives every storage path from one static table with a row per document kind. The instance
 * methods put the root in front and give file paths; the static ones need no root and give file
 * names, listing patterns and resource names. Both sorts look up the kind's row through Of(), so a
 * change to a row reaches all of them together.
 */
#include "data/StorageLayout.h"

#include <algorithm>

#include "engine/Files.h"

namespace data {

namespace {

struct KindLayout {
  DocumentKind kind;
  std::vector<std::string> folder;  // parts from the root
  std::string ending;               // of a document file
  std::string pictures;             // the frame pictures' folder, inside the kind's; empty: none
  std::string pictureEnding;        // a picture file is the frame name and this
  std::string companion = {};       // the ending of a file beside the document holding its data
};

// The stored layout; files written by one build are read by another, so it never changes.
const std::vector<KindLayout>& Table() {
  // Backgrounds and tiles share the ending .json, so the folder, not the ending, tells them apart.
  // Parent folders have their rows before the folders inside them, and Folders() passes that order
  // on.
  static const std::vector<KindLayout> table = {
      {DocumentKind::Character, {"myCharacters"}, ".character", "images", ""},
      {DocumentKind::Background, {"myBackgrounds"}, ".json", "", ""},
      {DocumentKind::Tile, {"myBackgrounds", "tiles"}, ".json", "images", ".txt"},
      {DocumentKind::Story, {"myStories"}, ".story", "", ""},
      {DocumentKind::Scene, {"myStories", "scenes"}, ".scene", "", ""},
      {DocumentKind::Sound, {"mySounds"}, ".sound", "", "", ".wav"},
  };
  return table;
}

// These two lie directly under the root and have no row in the table, so Folders() does not list
// them.
constexpr char kTrashFolder[] = "trash";
constexpr char kPlaceFile[] = "place";

// Every DocumentKind must have a row, because the search result is dereferenced directly; add the
// row together with a new kind.
const KindLayout& Of(DocumentKind kind) {
  const auto& table = Table();
  return *std::find_if(table.begin(), table.end(), [&](const KindLayout& k) { return k.kind == kind; });
}

// Only meaningful for a kind whose pictures folder is not empty.
std::vector<std::string> PictureParts(const KindLayout& k) {
  std::vector<std::string> parts = k.folder;
  parts.push_back(k.pictures);
  return parts;
}

std::string JoinParts(std::string path, const std::vector<std::string>& parts) {
  for (const std::string& part : parts) path = engine::Files::Join(path, part);
  return path;
}

// Joins with "/" itself instead of Files::Join: the tile "grass" becomes
// "myBackgrounds/tiles/grass".
std::string ResourceUnder(const std::vector<std::string>& parts, const std::string& name) {
  std::string path;
  for (const std::string& part : parts) path += part + "/";
  return path + name;
}

}  // namespace

StorageLayout::StorageLayout(std::string root) : m_root(std::move(root)) {}

std::string StorageLayout::Folder(DocumentKind kind) const { return JoinParts(m_root, Of(kind).folder); }

std::string StorageLayout::PictureFolder(DocumentKind kind) const {
  const KindLayout& k = Of(kind);
  return k.pictures.empty() ? std::string() : JoinParts(m_root, PictureParts(k));
}

std::string StorageLayout::DocumentPath(DocumentKind kind, const Guid& id) const {
  return engine::Files::Join(Folder(kind), FileName(kind, id));
}

// For a sound this is <guid>.wav in mySounds, next to <guid>.sound; the shared id is what ties the
// two files together.
std::string StorageLayout::CompanionPath(DocumentKind kind, const Guid& id) const {
  const KindLayout& k = Of(kind);
  return k.companion.empty() ? std::string() : engine::Files::Join(Folder(kind), id.ToString() + k.companion);
}

std::string StorageLayout::CompanionPattern(DocumentKind kind) {
  const KindLayout& k = Of(kind);
  return k.companion.empty() ? std::string() : "*" + k.companion;
}

// Ask only for kinds with pictures; for the others the folder part is empty.
std::string StorageLayout::PicturePath(DocumentKind kind, const std::string& frame) const {
  return engine::Files::Join(PictureFolder(kind), PictureFileName(kind, frame));
}

std::vector<std::string> StorageLayout::Folders() const {
  std::vector<std::string> out;
  for (const KindLayout& k : Table()) {
    out.push_back(Folder(k.kind));
    if (!k.pictures.empty()) out.push_back(PictureFolder(k.kind));
  }
  return out;
}

std::string StorageLayout::TrashFolder() const { return engine::Files::Join(m_root, kTrashFolder); }

std::string StorageLayout::PlacePath() const { return engine::Files::Join(m_root, kPlaceFile); }

std::string StorageLayout::FileName(DocumentKind kind, const Guid& id) { return id.ToString() + Of(kind).ending; }

std::string StorageLayout::Pattern(DocumentKind kind) { return "*" + Of(kind).ending; }

// Frame "a" is stored as "a.txt" for a tile and as plain "a" for a character.
std::string StorageLayout::PictureFileName(DocumentKind kind, const std::string& frame) {
  return frame + Of(kind).pictureEnding;
}

std::string StorageLayout::ResourcePath(DocumentKind kind, const std::string& name) {
  return ResourceUnder(Of(kind).folder, name);
}

// Takes the bare frame name, so unlike PicturePath a tile's picture gets no ".txt" here.
std::string StorageLayout::PictureResourcePath(DocumentKind kind, const std::string& frame) {
  return ResourceUnder(PictureParts(Of(kind)), frame);
}

}  // namespace data
