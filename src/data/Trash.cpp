#include "data/Trash.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "data/FileFormat.h"
#include "data/StorageLayout.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace data {

using engine::Files::Join;

namespace {

// The kind of the document kept in a trash folder, from which document file it holds.
std::optional<TrashKind> KindIn(const std::string& folder, const Guid& id) {
  for (TrashKind kind : {TrashKind::Character, TrashKind::Background, TrashKind::Story})
    if (engine::Files::Exists(Trash::DocumentPath(folder, kind, id))) return kind;
  return std::nullopt;
}

DocumentKind DocumentKindOf(TrashKind kind) {
  switch (kind) {
    case TrashKind::Character: return DocumentKind::Character;
    case TrashKind::Background: return DocumentKind::Background;
    case TrashKind::Story: return DocumentKind::Story;
  }
  return DocumentKind::Story;
}

size_t Depth(const std::string& relative) {
  return size_t(std::count_if(relative.begin(), relative.end(), [](char c) { return c == '/' || c == '\\'; }));
}

}  // namespace

Trash::Trash(std::string dataPath)
    : m_dataPath(std::move(dataPath)), m_folder(StorageLayout(m_dataPath).TrashFolder()) {}

std::string Trash::FolderOf(const Guid& id) const { return Join(m_folder, id.ToString()); }

std::string Trash::DocumentPath(const std::string& folder, TrashKind kind, const Guid& id) {
  return StorageLayout(folder).DocumentPath(DocumentKindOf(kind), id);
}

bool Trash::Discard(const Guid& document, const std::string& path) const {
  std::error_code ec;
  const std::string relative = std::filesystem::relative(path, m_dataPath, ec).string();
  if (ec || relative.empty() || relative.rfind("..", 0) == 0) {
    engine::Log::Error("Not in the data folder: " + path);
    return false;
  }
  return engine::Files::Move(path, Join(FolderOf(document), relative));
}

std::vector<Trash::Entry> Trash::List() const {
  std::vector<Entry> out;
  for (const engine::Files::Entry& folder : engine::Files::ListFolders(m_folder)) {
    Entry e;
    if (!ExtensionMethods::TryParseGuid(folder.name, e.id)) continue;
    std::optional<TrashKind> kind = KindIn(folder.path, e.id);
    if (!kind) continue;
    e.kind = *kind;
    e.folder = folder.path;
    e.deletedNs = folder.createdNs;
    std::optional<std::string> text = engine::Files::ReadText(DocumentPath(folder.path, e.kind, e.id), size_t(1) << 20);
    if (text) {
      std::shared_ptr<FileData> doc;
      if (e.kind == TrashKind::Character) doc = FileFormat::ReadCharacter(*text);
      else if (e.kind == TrashKind::Background) doc = FileFormat::ReadBackground(*text);
      else doc = FileFormat::ReadStory(*text);
      if (doc) e.name = doc->name;
    }
    out.push_back(std::move(e));
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    return a.deletedNs != b.deletedNs ? a.deletedNs > b.deletedNs : a.id < b.id;
  });
  return out;
}

bool Trash::PutBack(const Guid& id) const {
  const std::string folder = FolderOf(id);
  std::vector<std::string> files = engine::Files::ListTree(folder);
  std::stable_sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) { return Depth(a) > Depth(b); });
  for (const std::string& relative : files)
    if (!engine::Files::Move(Join(folder, relative), Join(m_dataPath, relative))) return false;
  engine::Files::DeleteFolder(folder);
  return true;
}

void Trash::Purge() const {
  const std::vector<Entry> entries = List();
  for (size_t i = KEEP; i < entries.size(); ++i) engine::Files::DeleteFolder(entries[i].folder);
}

}  // namespace data
