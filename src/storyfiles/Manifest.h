#pragma once
// manifest.json, the first entry of a story file, and the names of the other entries: the
// documents and pictures at their paths in the data folder (StorageLayout's table, '/' between
// the parts, as in a zip).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/StorageLayout.h"
#include "storyfiles/StoryFile.h"

namespace storyfiles {

inline constexpr const char* MANIFEST_NAME = "manifest.json";

// "myCharacters/<guid>.character", "myCharacters/images/<frame>", ...
std::string DocumentEntry(data::DocumentKind kind, const data::Guid& id);
std::string PictureEntry(data::DocumentKind kind, const std::string& frame);
// "mySounds/<guid>.wav": the file beside a document that holds its data.
std::string CompanionEntry(data::DocumentKind kind, const data::Guid& id);

// What an entry name stands for; nullopt for a name outside the storage layout.
struct EntryName {
  bool picture = false;
  bool companion = false;  // a sound's audio
  data::DocumentKind kind = data::DocumentKind::Character;
  data::Guid id;      // a document's
  std::string frame;  // a picture's
};
std::optional<EntryName> ParseEntryName(std::string_view name);

struct ManifestEntry {
  std::string path;
  uint64_t size = 0;
  uint32_t crc32 = 0;
};

struct Manifest {
  int format = FORMAT_VERSION;
  std::string app;
  FileKind kind = FileKind::Story;
  std::string created;                 // UTC, "2027-01-02T01:03:58Z"
  std::vector<ManifestEntry> entries;  // every entry but the manifest, in the file's order
};

std::string WriteManifest(const Manifest& manifest);
// nullopt with *error when the text is no manifest. A newer format version reads (only its
// number is sure): the caller refuses it before anything else.
std::optional<Manifest> ReadManifest(std::string_view json, std::string* error);

}  // namespace storyfiles
