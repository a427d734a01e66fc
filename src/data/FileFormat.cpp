/*
 * Turns document records into JSON text and back. Each Write puts a record's own members first, in
 * a fixed order, and ends with the shared guid and name. On the way in, Read drops a byte-order
 * mark, ParseAndMap builds the tree, and MapDocument hands each top-level member to ReadBaseMember
 * and then to the lambda of that document type. A wrong type or value throws ReadError, which the
 * outermost reader turns into an empty result and a message. The tree lives in one parser reused
 * by later calls, so values are copied into the record before the next parse.
 */
#include "data/FileFormat.h"

#include <climits>
#include <cmath>
#include <cstring>

// simdjson rather than nlohmann/json: on a large library start-up is about four times faster,
// and it keeps member order (actorData order matters) and limits nesting depth.
#include <simdjson.h>

namespace data {
namespace FileFormat {

// ---------------------------------------------------------------------------------------------
// Writer: the exact stored bytes.

namespace {

// Walks the text byte by byte: ASCII is copied or escaped at once, and longer sequences are
// decoded first to check them. The decoded number serves just that check and the escapes further
// down; the output takes the original bytes.
void AppendQuoted(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789abcdef";
  out.push_back('"');
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t i = 0;
  auto escapeU = [&](unsigned cp) {
    out += "\\u00";
    out.push_back(hex[(cp >> 4) & 15]);
    out.push_back(hex[cp & 15]);
  };
  while (i < n) {
    unsigned char c = s[i];
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\f': out += "\\f"; break;
        case '\b': out += "\\b"; break;
        default:
          if (c < 0x20)
            escapeU(c);
          else
            out.push_back(char(c));
      }
      ++i;
      continue;
    }
    // Multi-byte UTF-8: copied as is when well formed; a malformed byte becomes U+FFFD so the
    // file stays readable by every JSON parser.
    size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    // The lead bytes 0xC0 and 0xC1 could only start overlong forms, and those above 0xF4 lie
    // beyond U+10FFFF. A stray continuation byte has len 0 and fails too. The last test keeps the
    // loop below from reading past the end.
    bool ok = len >= 2 && c <= 0xF4 && !(c == 0xC0 || c == 0xC1) && i + len <= n;
    unsigned cp = 0;
    if (ok) {
      // The shift leaves the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 2, 3 or 4
      // bytes. For C3 A9, 0xC3 gives 3, and 3 << 6 | 0x29 is 0xE9.
      cp = c & (0x7F >> len);
      for (size_t k = 1; k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        cp = (cp << 6) | (s[i + k] & 0x3F);
      }
      if (ok) {
        // Indexed by length, the smallest code point that needs that many bytes. E0 80 AF decodes
        // to 0x2F, below 0x800, and is refused as overlong; surrogates are refused on the next
        // line.
        static const unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = cp >= minimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
      }
    }
    if (!ok) {
      out += "\xEF\xBF\xBD";
      // Only one byte is passed over, so reading picks up again at the next valid start. A text
      // ending in E2 82 yields two replacement characters, one for each byte.
      ++i;
      continue;
    }
    // These three Unicode line breaks are written as escapes. They all fit in four hex digits, so
    // no surrogate pair is needed.
    if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) {
      out += "\\u";
      out.push_back(hex[(cp >> 12) & 15]);
      out.push_back(hex[(cp >> 8) & 15]);
      out.push_back(hex[(cp >> 4) & 15]);
      out.push_back(hex[cp & 15]);
    } else {
      out.append(text.data() + i, len);
    }
    i += len;
  }
  out.push_back('"');
}

// The text is made of hex digits and hyphens, so it needs no escaping.
void AppendGuid(std::string& out, const Guid& g) {
  out.push_back('"');
  out += g.ToString();
  out.push_back('"');
}

void AppendGuids(std::string& out, const std::vector<Guid>& list) {
  out.push_back('[');
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out.push_back(',');
    AppendGuid(out, list[i]);
  }
  out.push_back(']');
}

// A template because a character keeps its frame names in a fixed array and a tile keeps them in a
// vector.
template <class Strings>
void AppendStrings(std::string& out, const Strings& list) {
  out.push_back('[');
  bool first = true;
  for (const std::string& s : list) {
    if (!first) out.push_back(',');
    first = false;
    AppendQuoted(out, s);
  }
  out.push_back(']');
}

// Closes the brace its caller opened, so it has to be the last thing a Write appends, with the
// separating comma already in place.
void AppendBase(std::string& out, const FileData& doc) {
  out += "\"guid\":";
  AppendGuid(out, doc.guid);
  out += ",\"name\":";
  AppendQuoted(out, doc.name);
  out.push_back('}');
}

void AppendCommand(std::string& out, const CommandData& c) {
  out += "{\"id\":";
  AppendGuid(out, c.id);
  out += ",\"parent\":";
  AppendGuid(out, c.parent);
  out += ",\"children\":";
  AppendGuids(out, c.children);
  out += ",\"function\":";
  // Written as a plain number, so a kind without a name in the enum is stored as it was read.
  out += std::to_string(int(c.function));
  out += ",\"intArgs\":{";
  bool first = true;
  // The map iterates in insertion order, so arguments go out in the order in which they were read
  // or set.
  for (const auto& [key, value] : c.intArgs) {
    if (!first) out.push_back(',');
    first = false;
    AppendQuoted(out, key);
    out.push_back(':');
    out += std::to_string(value);
  }
  out += "},\"stringArgs\":{";
  first = true;
  for (const auto& [key, value] : c.stringArgs) {
    if (!first) out.push_back(',');
    first = false;
    AppendQuoted(out, key);
    out.push_back(':');
    AppendQuoted(out, value);
  }
  out += "}}";
}

}  // namespace

std::string Quote(std::string_view text) {
  std::string out;
  // Room for the text and its two quotes; escapes make the string grow beyond this.
  out.reserve(text.size() + 2);
  AppendQuoted(out, text);
  return out;
}

std::string Write(const CharacterData& doc) {
  std::string out = "{\"frames\":";
  AppendStrings(out, doc.frames);
  out.push_back(',');
  AppendBase(out, doc);
  return out;
}

std::string Write(const TileData& doc) {
  std::string out = "{\"frames\":";
  AppendStrings(out, doc.frames);
  out.push_back(',');
  AppendBase(out, doc);
  return out;
}

std::string Write(const BackgroundData& doc) {
  std::string out;
  // A GUID in a list takes 39 bytes: 36 of text, two quotes and a comma, so 169 cells need 6591.
  // The 200 covers the other members; a long name merely makes the string grow.
  out.reserve(doc.drawnTiles.size() * 39 + doc.tileset.size() * 39 + 200);
  out += "{\"drawnTiles\":";
  AppendGuids(out, doc.drawnTiles);
  out += ",\"tileset\":";
  AppendGuids(out, doc.tileset);
  const Color32& c = doc.skyColor;
  out += ",\"skyColor\":{\"r\":" + std::to_string(c.r) + ",\"g\":" + std::to_string(c.g) +
         ",\"b\":" + std::to_string(c.b) + ",\"a\":" + std::to_string(c.a) + "},";
  AppendBase(out, doc);
  return out;
}

std::string Write(const StoryData& doc) {
  std::string out = "{\"characters\":";
  AppendGuids(out, doc.characters);
  out += ",\"scenes\":";
  AppendGuids(out, doc.scenes);
  // The literal carries the commas on both sides, since AppendBase adds none in front of the guid.
  out += doc.starred ? ",\"starred\":true," : ",\"starred\":false,";
  AppendBase(out, doc);
  return out;
}

std::string Write(const SceneData& doc) {
  std::string out = "{\"background\":";
  AppendGuid(out, doc.background);
  out += ",\"actorData\":{";
  bool first = true;
  // Actors are written in the order the map holds them, which is the order ReadScene met them in,
  // so a round trip keeps it.
  for (const auto& [id, actor] : doc.actorData) {
    if (!first) out.push_back(',');
    first = false;
    AppendGuid(out, id);
    out += ":{\"startX\":" + std::to_string(actor.startX) + ",\"startY\":" + std::to_string(actor.startY) +
           ",\"commands\":";
    // Null and [] mean different things: null stands for commands that were never opened, [] for
    // an opened but empty list. ReadActor keeps the two apart.
    if (!actor.commands) {
      out += "null";
    } else {
      out.push_back('[');
      for (size_t i = 0; i < actor.commands->size(); ++i) {
        if (i) out.push_back(',');
        AppendCommand(out, (*actor.commands)[i]);
      }
      out.push_back(']');
    }
    out += actor.inScene ? ",\"inScene\":true}" : ",\"inScene\":false}";
  }
  out += "},";
  AppendBase(out, doc);
  return out;
}

std::string Write(const SoundData& doc) {
  const Color32& c = doc.color;
  std::string out = "{\"color\":{\"r\":" + std::to_string(c.r) + ",\"g\":" + std::to_string(c.g) +
                    ",\"b\":" + std::to_string(c.b) + ",\"a\":" + std::to_string(c.a) +
                    "},\"sampleRate\":" + std::to_string(doc.sampleRate) + ",\"length\":" + std::to_string(doc.length) +
                    ",";
  AppendBase(out, doc);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Reader: a maintained parser builds the tree; the mapping below is lenient about member order,
// letter case, unknown and missing members, and strict about types. A member holding `null`
// counts as missing.

namespace {

// Not derived from std::exception, so a handler for that type would not stop it. It is caught in
// Read and in ReadStringArray.
struct ReadError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& what) { throw ReadError{what}; }

enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

using Value = simdjson::dom::element;

// Signed and unsigned integers become one kind here; whether the value fits is settled later by
// IntegerOf.
Kind KindOf(Value v) {
  switch (v.type()) {
    case simdjson::dom::element_type::NULL_VALUE: return Kind::Null;
    case simdjson::dom::element_type::BOOL: return Kind::Bool;
    case simdjson::dom::element_type::INT64:
    case simdjson::dom::element_type::UINT64: return Kind::Integer;
    case simdjson::dom::element_type::DOUBLE: return Kind::Float;
    case simdjson::dom::element_type::STRING: return Kind::String;
    case simdjson::dom::element_type::ARRAY: return Kind::Array;
    case simdjson::dom::element_type::OBJECT: return Kind::Object;
  }
  return Kind::Null;
}
// Here and in the accessors below, value_unsafe skips the type check, so the caller must have
// established the kind first, through Expect or KindOf.
bool BoolOf(Value v) { return bool(v.get_bool().value_unsafe()); }
// The view points into the parser's own buffers and is good until the next parse, which is why
// ReadString makes a copy.
std::string_view StringOf(Value v) { return v.get_string().value_unsafe(); }
bool IntegerOf(Value v, int64_t& out) {
  // Fails for an unsigned value beyond the signed range.
  return v.get_int64().get(out) == simdjson::SUCCESS;
}
double FloatOf(Value v) { return v.get_double().value_unsafe(); }
// Members come in document order and a repeated name is visited each time, so for a plain field
// the last one wins.
template <class F>
void ForEachMember(Value v, F&& f) {
  simdjson::dom::object object = v.get_object().value_unsafe();
  for (simdjson::dom::key_value_pair field : object) f(field.key, field.value);
}
template <class F>
void ForEachElement(Value v, F&& f) {
  simdjson::dom::array array = v.get_array().value_unsafe();
  for (simdjson::dom::element e : array) f(e);
}
size_t ArraySize(Value v) {
  simdjson::dom::array array = v.get_array().value_unsafe();
  return array.size();
}

// The return type is whatever `map` returns, and it must be constructible from nullptr, which
// stands for text that is not valid JSON. A ReadError thrown by `map` passes through to the
// caller.
template <class Map>
auto ParseAndMap(std::string_view json, std::string* error, Map&& map) -> decltype(map(Value{})) {
  if (error) error->clear();
  // One parser for the whole run: its buffers are reused from document to document.
  static simdjson::dom::parser parser;
  Value root;
  // The last argument lets simdjson copy the text into a padded buffer, as it reads some bytes
  // past the end; callers can then pass any view. The new parse replaces the previous tree, so
  // `map` must not start another one while it walks this one.
  simdjson::error_code code = parser.parse(json.data(), json.size(), true).get(root);
  if (code != simdjson::SUCCESS) {
    if (error) *error = simdjson::error_message(code);
    return nullptr;
  }
  return map(root);
}

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Integer: return "an integer";
    case Kind::Float: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "?";
}

// The message is put together from the two kinds, as in "frames should be an array, not a string".
void Expect(Value v, Kind kind, const char* what) {
  Kind k = KindOf(v);
  if (k != kind) Fail(std::string(what) + " should be " + KindName(kind) + ", not " + KindName(k));
}

// ASCII case-insensitive equality against a lower-case name of letters only: for a letter,
// setting bit 0x20 of the byte lowers an upper-case one and matches nothing else.
template <size_t N>
bool KeyIs(std::string_view key, const char (&lower)[N]) {
  // N counts the terminating zero, so "guid" has N = 5 and matches keys of 4 bytes. The names
  // passed in must be lower case throughout: "intArgs" is asked for as "intargs".
  if (key.size() != N - 1) return false;
  for (size_t i = 0; i + 1 < N; ++i)
    if (char(key[i] | 0x20) != lower[i]) return false;
  return true;
}

size_t ObjectSize(Value v) {
  simdjson::dom::object object = v.get_object().value_unsafe();
  return object.size();
}

bool IsNull(Value v) { return KindOf(v) == Kind::Null; }

// Null members are dropped before they get here, so the null case serves list entries and string
// arguments, which become empty strings.
std::string ReadString(Value v, const char* what) {
  if (IsNull(v)) return {};
  Expect(v, Kind::String, what);
  return std::string(StringOf(v));
}

int64_t ReadInteger(Value v, const char* what, int64_t min, int64_t max) {
  int64_t n = 0;
  Kind k = KindOf(v);
  if (k == Kind::Integer) {
    if (!IntegerOf(v, n)) Fail(std::string(what) + " is out of range");
  } else if (k == Kind::Float) {
    double d = FloatOf(v);
    // The range is tested before the cast because converting a double that int64_t cannot hold is
    // undefined. The negated comparison also refuses a NaN.
    if (!(std::floor(d) == d) || d < double(min) || d > double(max)) Fail(std::string(what) + " should be an integer");
    n = int64_t(d);
  } else {
    Fail(std::string(what) + " should be an integer, not " + KindName(k));
  }
  if (n < min || n > max) Fail(std::string(what) + " is out of range");
  return n;
}

// The limits passed on make the narrowing to int exact.
int ReadInt(Value v, const char* what) { return int(ReadInteger(v, what, INT_MIN, INT_MAX)); }

bool ReadBool(Value v, const char* what) {
  Expect(v, Kind::Bool, what);
  return BoolOf(v);
}

Guid ReadGuidText(std::string_view text, const char* what) {
  std::optional<Guid> g = Guid::Parse(text);
  // At most 64 bytes of the text are quoted, so a huge string does not end up in the message.
  if (!g) Fail(std::string(what) + " is not a GUID: \"" + std::string(text.substr(0, 64)) + "\"");
  return *g;
}

Guid ReadGuid(Value v, const char* what) {
  if (IsNull(v)) return {};
  Expect(v, Kind::String, what);
  return ReadGuidText(StringOf(v), what);
}

std::vector<Guid> ReadGuidList(Value v, const char* what) {
  Expect(v, Kind::Array, what);
  std::vector<Guid> list;
  list.reserve(ArraySize(v));
  // A null entry becomes an empty GUID and is not dropped, so later entries keep their positions;
  // drawnTiles finds its cells by index.
  ForEachElement(v, [&](Value e) { list.push_back(ReadGuid(e, what)); });
  return list;
}

std::vector<std::string> ReadStringList(Value v, const char* what) {
  Expect(v, Kind::Array, what);
  std::vector<std::string> list;
  list.reserve(ArraySize(v));
  // Null entries become empty strings and still count, which matters where the number of frames is
  // checked.
  ForEachElement(v, [&](Value e) { list.push_back(ReadString(e, what)); });
  return list;
}

void ReadBaseMember(FileData& doc, std::string_view key, Value v) {
  if (KeyIs(key, "guid"))
    doc.guid = ReadGuid(v, "guid");
  else if (KeyIs(key, "name"))
    doc.name = ReadString(v, "name");
}

// Runs `member` for every member of the top-level object except those holding null.
template <class Doc, class Member>
std::shared_ptr<Doc> MapDocument(Value root, Member&& member) {
  // A document that is just `null` gives a null pointer with the error text left empty, since
  // nothing failed.
  if (IsNull(root)) return nullptr;
  Expect(root, Kind::Object, "the document");
  auto doc = std::make_shared<Doc>();
  ForEachMember(root, [&](std::string_view key, Value v) {
    // Skipping the member leaves the record's default in place: a background whose skyColor is
    // null stays opaque white.
    if (IsNull(v)) return;
    ReadBaseMember(*doc, key, v);
    member(*doc, key, v);
  });
  return doc;
}

template <class Doc, class Member>
std::shared_ptr<Doc> Read(std::string_view json, std::string* error, Member&& member) {
  // A byte-order mark is not ours, but other tools write one.
  if (json.size() >= 3 && std::memcmp(json.data(), "\xEF\xBB\xBF", 3) == 0) json.remove_prefix(3);
  // Syntax errors come back from ParseAndMap as a null pointer with the message already set;
  // errors of type or value arrive as an exception. Callers see the same result for both, and may
  // pass no error string at all.
  try {
    return ParseAndMap(json, error, [&](Value root) { return MapDocument<Doc>(root, member); });
  } catch (const ReadError& e) {
    if (error) *error = e.message;
    return nullptr;
  }
}

CommandData ReadCommand(Value v) {
  Expect(v, Kind::Object, "a command");
  CommandData c;
  ForEachMember(v, [&](std::string_view key, Value m) {
    if (IsNull(m)) return;
    if (KeyIs(key, "id")) {
      c.id = ReadGuid(m, "command id");
    } else if (KeyIs(key, "parent")) {
      c.parent = ReadGuid(m, "command parent");
    } else if (KeyIs(key, "children")) {
      c.children = ReadGuidList(m, "command children");
    } else if (KeyIs(key, "function")) {
      // Any kind reads, also one this build does not know: playback passes over it and a
      // save writes it back unchanged.
      c.function = CommandFunction(ReadInt(m, "command function"));
    } else if (KeyIs(key, "intargs")) {
      Expect(m, Kind::Object, "intArgs");
      c.intArgs.Reserve(ObjectSize(m));
      // Argument names are kept exactly as written, unlike member names, which match in either
      // case. A repeated name keeps its first place and takes the last value. A null here fails,
      // while a null string argument reads as empty.
      ForEachMember(m, [&](std::string_view k, Value a) { c.intArgs.Set(k, ReadInt(a, "an int argument")); });
    } else if (KeyIs(key, "stringargs")) {
      Expect(m, Kind::Object, "stringArgs");
      c.stringArgs.Reserve(ObjectSize(m));
      ForEachMember(m, [&](std::string_view k, Value a) { c.stringArgs.Set(k, ReadString(a, "a string argument")); });
    }
  });
  return c;
}

ActorData ReadActor(Value v) {
  Expect(v, Kind::Object, "an actor");
  ActorData a;
  ForEachMember(v, [&](std::string_view key, Value m) {
    if (IsNull(m)) return;
    if (KeyIs(key, "startx")) {
      a.startX = ReadInt(m, "startX");
    } else if (KeyIs(key, "starty")) {
      a.startY = ReadInt(m, "startY");
    } else if (KeyIs(key, "inscene")) {
      a.inScene = ReadBool(m, "inScene");
    } else if (KeyIs(key, "commands")) {
      Expect(m, Kind::Array, "commands");
      // Filled apart and moved in at the end, so even [] produces a present, empty list. A null or
      // absent member never gets here and leaves `commands` without a value.
      std::vector<CommandData> commands;
      commands.reserve(ArraySize(m));
      ForEachElement(m, [&](Value e) {
        // A null command is left out, whereas a null in a GUID list keeps its place.
        if (!IsNull(e)) commands.push_back(ReadCommand(e));
      });
      a.commands = std::move(commands);
    }
  });
  return a;
}

}  // namespace

std::shared_ptr<CharacterData> ReadCharacter(std::string_view json, std::string* error) {
  return Read<CharacterData>(json, error, [](CharacterData& doc, std::string_view key, Value v) {
    if (!KeyIs(key, "frames")) return;
    std::vector<std::string> frames = ReadStringList(v, "frames");
    // The record has exactly four slots, so another count is refused before the copy. With no
    // frames member at all, the four names stay empty.
    if (frames.size() != doc.frames.size()) Fail("frames should have 4 entries, not " + std::to_string(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) doc.frames[i] = std::move(frames[i]);
  });
}

std::shared_ptr<TileData> ReadTile(std::string_view json, std::string* error) {
  return Read<TileData>(json, error, [](TileData& doc, std::string_view key, Value v) {
    if (KeyIs(key, "frames")) doc.frames = ReadStringList(v, "frames");
  });
}

namespace {

// A channel the file leaves out is 0, as in a new colour record.
Color32 ReadColor(Value v, const std::string& what) {
  Expect(v, Kind::Object, what.c_str());
  // Starts from zero and not from the record's own default: {"r":255} reads as 255, 0, 0, 0, with
  // alpha 0. The 0 to 255 limits below make the casts to a byte exact.
  Color32 c{0, 0, 0, 0};
  ForEachMember(v, [&](std::string_view k, Value ch) {
    if (IsNull(ch)) return;
    if (KeyIs(k, "r")) c.r = uint8_t(ReadInteger(ch, (what + ".r").c_str(), 0, 255));
    else if (KeyIs(k, "g")) c.g = uint8_t(ReadInteger(ch, (what + ".g").c_str(), 0, 255));
    else if (KeyIs(k, "b")) c.b = uint8_t(ReadInteger(ch, (what + ".b").c_str(), 0, 255));
    else if (KeyIs(k, "a")) c.a = uint8_t(ReadInteger(ch, (what + ".a").c_str(), 0, 255));
  });
  return c;
}

}  // namespace

std::shared_ptr<BackgroundData> ReadBackground(std::string_view json, std::string* error) {
  return Read<BackgroundData>(json, error, [](BackgroundData& doc, std::string_view key, Value v) {
    if (KeyIs(key, "drawntiles")) {
      doc.drawnTiles = ReadGuidList(v, "drawnTiles");
      // Code that finds cell (x, y) at y * 13 + x relies on all 169 being there. When the member
      // is absent, the record's default of 169 empty cells stands.
      if (doc.drawnTiles.size() != size_t(GRID_CELLS))
        Fail("drawnTiles should have 169 cells, not " + std::to_string(doc.drawnTiles.size()));
    } else if (KeyIs(key, "tileset")) {
      doc.tileset = ReadGuidList(v, "tileset");
    } else if (KeyIs(key, "skycolor")) {
      doc.skyColor = ReadColor(v, "skyColor");
    }
  });
}

std::shared_ptr<StoryData> ReadStory(std::string_view json, std::string* error) {
  return Read<StoryData>(json, error, [](StoryData& doc, std::string_view key, Value v) {
    if (KeyIs(key, "characters"))
      doc.characters = ReadGuidList(v, "characters");
    else if (KeyIs(key, "scenes"))
      doc.scenes = ReadGuidList(v, "scenes");
    else if (KeyIs(key, "starred"))
      doc.starred = ReadBool(v, "starred");
  });
}

std::shared_ptr<SceneData> ReadScene(std::string_view json, std::string* error) {
  return Read<SceneData>(json, error, [](SceneData& doc, std::string_view key, Value v) {
    if (KeyIs(key, "background")) {
      doc.background = ReadGuid(v, "background");
    } else if (KeyIs(key, "actordata")) {
      Expect(v, Kind::Object, "actorData");
      // A second actorData member replaces the first and is not merged with it.
      doc.actorData.clear();
      doc.actorData.Reserve(ObjectSize(v));
      ForEachMember(v, [&](std::string_view k, Value a) {
        // The key is checked before the value, so a malformed id fails the document even when its
        // actor is null; a valid id with a null actor is dropped. Keys that differ only in letter
        // case are the same id, and the last one wins.
        Guid id = ReadGuidText(k, "an actorData key");
        if (IsNull(a)) return;
        doc.actorData.Set(id, ReadActor(a));
      });
    }
  });
}

std::shared_ptr<SoundData> ReadSound(std::string_view json, std::string* error) {
  // Held outside the record until the rate is known. The first limit uses the highest rate, 48000
  // * 10 = 480000 samples; the second uses the sound's own, so at 16000 a length above 160000 is
  // refused.
  int64_t length = 0;
  auto sound = Read<SoundData>(json, error, [&](SoundData& doc, std::string_view key, Value v) {
    if (KeyIs(key, "color"))
      doc.color = ReadColor(v, "color");
    else if (KeyIs(key, "samplerate"))
      doc.sampleRate = int(ReadInteger(v, "sampleRate", MIN_SOUND_RATE, MAX_SOUND_RATE));
    else if (KeyIs(key, "length"))
      length = ReadInteger(v, "length", 0, int64_t(MAX_SOUND_RATE) * MAX_SOUND_SECONDS);
  });
  if (!sound) return nullptr;
  // The rate may come after the length.
  if (length > int64_t(sound->sampleRate) * MAX_SOUND_SECONDS) {
    if (error) *error = "length is longer than " + std::to_string(MAX_SOUND_SECONDS) + " seconds";
    return nullptr;
  }
  // The checks above keep the value at or below 480000, so it fits an int.
  sound->length = int(length);
  return sound;
}

// Follows the same steps as Read but has no record to fill. A top-level null is an error here,
// because the list must be an array.
std::optional<std::vector<std::string>> ReadStringArray(std::string_view json, std::string* error) {
  if (json.size() >= 3 && std::memcmp(json.data(), "\xEF\xBB\xBF", 3) == 0) json.remove_prefix(3);
  try {
    auto list = ParseAndMap(json, error, [&](Value root) {
      // Wrapped in a shared_ptr because ParseAndMap reports a failed parse as nullptr, which a
      // plain vector could not express; the list is moved out again below.
      return std::make_shared<std::vector<std::string>>(ReadStringList(root, "the list"));
    });
    if (!list) return std::nullopt;
    return std::move(*list);
  } catch (const ReadError& e) {
    if (error) *error = e.message;
    return std::nullopt;
  }
}

}  // namespace FileFormat
}  // namespace data
