/*
 * Builds and reads the manifest text, and maps between entry names and the documents, pictures and
 * companions they stand for. Both directions of the naming go through StorageLayout, so a name is
 * recognised by taking it apart and, for documents and companions, building it again to compare.
 * Writing states a count per kind derived from the entries; reading derives the same counts from
 * the entries it has parsed and refuses the text when they differ. Sizes and checksums are only
 * carried here as numbers, not compared with any entry's data.
 */
#include "storyfiles/Manifest.h"

#include <cstdio>
#include <map>

#include <simdjson.h>

#include "data/FileFormat.h"
#include "engine/Files.h"

namespace storyfiles {

using data::DocumentKind;
using data::StorageLayout;

namespace {

// The zeroed counts and the name parser both loop over this list, so a kind left out would have
// its entry names rejected and go uncounted.
constexpr DocumentKind kKinds[] = {DocumentKind::Character, DocumentKind::Background, DocumentKind::Tile,
                                   DocumentKind::Story, DocumentKind::Scene, DocumentKind::Sound};

// These words are keys in the JSON and the reader looks them up by the same spelling, so changing
// one makes manifests already written fail their count check.
const char* CountName(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::Character: return "characters";
    case DocumentKind::Background: return "backgrounds";
    case DocumentKind::Tile: return "tiles";
    case DocumentKind::Story: return "stories";
    case DocumentKind::Scene: return "scenes";
    case DocumentKind::Sound: return "sounds";
  }
  return "";
}

// The part of `name` after the folder `prefix` ("myCharacters/"), when nothing but a plain
// file name follows it.
std::optional<std::string_view> FileIn(std::string_view name, const std::string& prefix) {
  // A name equal to the prefix is refused too, so the result is never empty. It is a view into the
  // caller's text.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  std::string_view rest = name.substr(prefix.size());
  if (rest.find('/') != std::string_view::npos) return std::nullopt;
  return rest;
}

// Padded to eight digits because ReadManifest insists on exactly eight: 0x1a2b becomes "00001a2b".
// The ninth char holds the terminating zero.
std::string Hex32(uint32_t v) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", unsigned(v));
  return text;
}

// The counts a manifest states, from its entries.
std::map<std::string, uint64_t> Counts(const std::vector<ManifestEntry>& entries) {
  std::map<std::string, uint64_t> counts;
  // Kinds without entries still get a key, so the writer states them as 0 and the reader checks
  // them as well.
  for (DocumentKind kind : kKinds) counts[CountName(kind)] = 0;
  counts["pictures"] = 0;
  for (const ManifestEntry& e : entries) {
    std::optional<EntryName> name = ParseEntryName(e.path);
    // A path outside the storage layout is passed over rather than refused, and so appears in no
    // count on either side.
    if (!name) continue;
    // A sound is counted once, by its document; its audio goes with it.
    if (!name->companion) ++counts[name->picture ? "pictures" : CountName(name->kind)];
  }
  return counts;
}

}  // namespace

std::string DocumentEntry(DocumentKind kind, const data::Guid& id) {
  return StorageLayout::ResourcePath(kind, StorageLayout::FileName(kind, id));
}

std::string PictureEntry(DocumentKind kind, const std::string& frame) {
  return StorageLayout::PictureResourcePath(kind, StorageLayout::PictureFileName(kind, frame));
}

// Only for kinds that have a companion: substr(1) throws on an empty pattern.
std::string CompanionEntry(DocumentKind kind, const data::Guid& id) {
  return StorageLayout::ResourcePath(kind, id.ToString() + StorageLayout::CompanionPattern(kind).substr(1));
}

std::optional<EntryName> ParseEntryName(std::string_view name) {
  for (DocumentKind kind : kKinds) {
    // A document: exactly the name this build gives its id (lower-case, with hyphens).
    if (std::optional<std::string_view> file = FileIn(name, StorageLayout::ResourcePath(kind, ""))) {
      const std::string ending = StorageLayout::Pattern(kind).substr(1);
      // The strict comparison leaves at least one character for the id.
      if (file->size() > ending.size() && file->substr(file->size() - ending.size()) == ending) {
        std::optional<data::Guid> id = data::Guid::Parse(file->substr(0, file->size() - ending.size()));
        // Rebuilding the name from the parsed id lets just one spelling through, so two different
        // entry names cannot stand for the same document.
        if (id && StorageLayout::FileName(kind, *id) == *file) return EntryName{false, false, kind, *id, {}};
      }
      // Its companion (a sound's audio): the id and the companion's ending.
      const std::string companion = StorageLayout::CompanionPattern(kind);
      // The view points into `companion`, which therefore has to stay a named local. The empty
      // case is split off because substr(1) would throw on it.
      const std::string_view audioEnding = companion.empty() ? std::string_view() : std::string_view(companion).substr(1);
      if (!audioEnding.empty() && file->size() > audioEnding.size() &&
          file->substr(file->size() - audioEnding.size()) == audioEnding) {
        std::optional<data::Guid> id = data::Guid::Parse(file->substr(0, file->size() - audioEnding.size()));
        if (id && CompanionEntry(kind, *id) == name) return EntryName{false, true, kind, *id, {}};
      }
    }
    if (StorageLayout().PictureFolder(kind).empty()) continue;
    if (std::optional<std::string_view> file = FileIn(name, StorageLayout::PictureResourcePath(kind, ""))) {
      // An empty frame yields just what the layout adds after a frame name, which is then cut off
      // to recover the frame.
      const std::string ending = StorageLayout::PictureFileName(kind, "");
      if (file->size() <= ending.size() || file->substr(file->size() - ending.size()) != ending) continue;
      std::string frame(file->substr(0, file->size() - ending.size()));
      // A temporary write's name would be swept away at the next start.
      if (!engine::Files::IsPlainFileName(frame) || engine::Files::IsTemporaryName(*file)) continue;
      // A picture is known by its frame alone; its id stays at the default.
      return EntryName{true, false, kind, {}, std::move(frame)};
    }
  }
  return std::nullopt;
}

std::string WriteManifest(const Manifest& m) {
  std::string out = "{\"format\":" + std::to_string(m.format) + ",\"app\":" + data::FileFormat::Quote(m.app) +
                    ",\"kind\":" + (m.kind == FileKind::Story ? "\"story\"" : "\"library\"") +
                    ",\"created\":" + data::FileFormat::Quote(m.created) + ",\"counts\":{";
  bool first = true;
  // The map iterates in key order, so the counts come out alphabetically, from "backgrounds" to
  // "tiles", whatever the order of the entries.
  for (const auto& [name, count] : Counts(m.entries)) {
    if (!first) out += ',';
    first = false;
    out += data::FileFormat::Quote(name) + ":" + std::to_string(count);
  }
  out += "},\"entries\":[";
  for (size_t i = 0; i < m.entries.size(); ++i) {
    const ManifestEntry& e = m.entries[i];
    if (i) out += ',';
    out += "{\"path\":" + data::FileFormat::Quote(e.path) + ",\"size\":" + std::to_string(e.size) +
           ",\"crc32\":\"" + Hex32(e.crc32) + "\"}";
  }
  return out + "]}";
}

std::optional<Manifest> ReadManifest(std::string_view json, std::string* error) {
  // The parser owns the memory behind every element and string_view below, so whatever goes into
  // the Manifest is copied into its own strings.
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  auto fail = [&](const std::string& why) -> std::optional<Manifest> {
    if (error) *error = "manifest.json: " + why;
    return std::nullopt;
  };
  // The `true` lets simdjson copy the text into a padded buffer, as it reads beyond the end of its
  // input.
  if (parser.parse(json.data(), json.size(), true).get(root) != simdjson::SUCCESS) return fail("not JSON");
  simdjson::dom::object object;
  if (root.get_object().get(object) != simdjson::SUCCESS) return fail("not an object");
  Manifest m;
  int64_t format = 0;
  // The upper bound also keeps the cast to int below from overflowing.
  if (object["format"].get_int64().get(format) != simdjson::SUCCESS || format < 1 || format > 1000000)
    return fail("no format version");
  m.format = int(format);
  // Nothing else is read from a newer manifest: the kind is still the default Story and the
  // entries are empty, so neither means anything until the format has been checked.
  if (m.format > FORMAT_VERSION) return m;
  std::string_view text;
  // App and creation time may be missing and then stay empty; the kind may not.
  if (object["app"].get_string().get(text) == simdjson::SUCCESS) m.app = std::string(text);
  if (object["created"].get_string().get(text) == simdjson::SUCCESS) m.created = std::string(text);
  if (object["kind"].get_string().get(text) != simdjson::SUCCESS) return fail("no kind");
  if (text == "story")
    m.kind = FileKind::Story;
  else if (text == "library")
    m.kind = FileKind::Library;
  else
    return fail("unknown kind \"" + std::string(text.substr(0, 32)) + "\"");
  simdjson::dom::array entries;
  if (object["entries"].get_array().get(entries) != simdjson::SUCCESS) return fail("no entries");
  for (simdjson::dom::element e : entries) {
    ManifestEntry entry;
    uint64_t size = 0;
    std::string_view path, crc;
    // The checksum must be eight lower-case hex digits, the form Hex32 writes. This also means
    // stoul below cannot throw or exceed 32 bits: "ffffffff" gives 4294967295, the largest value.
    if (e["path"].get_string().get(path) != simdjson::SUCCESS || e["size"].get_uint64().get(size) != simdjson::SUCCESS ||
        e["crc32"].get_string().get(crc) != simdjson::SUCCESS || crc.size() != 8 ||
        crc.find_first_not_of("0123456789abcdef") != std::string_view::npos)
      return fail("an entry without path, size or checksum");
    entry.path = std::string(path);
    entry.size = size;
    entry.crc32 = uint32_t(std::stoul(std::string(crc), nullptr, 16));
    m.entries.push_back(std::move(entry));
  }
  simdjson::dom::object counts;
  if (object["counts"].get_object().get(counts) != simdjson::SUCCESS) return fail("no counts");
  // The loop runs over the derived counts, so an extra key in the stated ones goes unnoticed. A
  // missing "sounds" passes only when there are no sound documents; with two of them and no stated
  // count, the manifest is refused.
  for (const auto& [name, count] : Counts(m.entries)) {
    uint64_t stated = 0;
    // Files from before recorded sounds travelled state no count of them.
    if (name == "sounds" && count == 0 && counts[name].error() == simdjson::NO_SUCH_FIELD) continue;
    if (counts[name].get_uint64().get(stated) != simdjson::SUCCESS || stated != count)
      return fail("the count of " + name + " does not match its entries");
  }
  return m;
}

}  // namespace storyfiles
