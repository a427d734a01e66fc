/*
 * Makes, parses, prints and hashes GUIDs, and fills in a command's default arguments. Guid::Parse
 * picks the layout from the text's length and hands the digits to ParseDigits; both TryParseGuid
 * forms end there, the C-string one by way of the other. ToString writes the hyphenated form,
 * which Parse reads back to the same bytes. The one piece of shared state is the random generator
 * inside NewGuid, seeded on its first call.
 */
#include "data/DocumentModel.h"

#include <random>
#include <stdexcept>

namespace data {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Parses exactly 32 hex digits, with hyphens allowed only at the 8-4-4-4-12 positions when
// `hyphens` is set.
std::optional<Guid> ParseDigits(std::string_view text, bool hyphens) {
  // The length is not checked here: callers pass 36 characters with hyphens or 32 without. Hyphens
  // stand before bytes 4, 6, 8 and 10, at text positions 8, 13, 18 and 23.
  Guid g;
  size_t pos = 0;
  for (int i = 0; i < 16; ++i) {
    if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10)) {
      if (text[pos] != '-') return std::nullopt;
      ++pos;
    }
    int hi = HexValue(text[pos]);
    int lo = HexValue(text[pos + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    g.bytes[size_t(i)] = uint8_t(hi * 16 + lo);
    pos += 2;
  }
  return g;
}

}  // namespace

Guid Guid::NewGuid() {
  // Identities name files: they get a generator of their own, fully seeded, that no reseeding
  // of the shared random numbers can replay.
  static std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  Guid g;
  uint64_t a = generator();
  uint64_t b = generator();
  for (int i = 0; i < 8; ++i) {
    g.bytes[size_t(i)] = uint8_t(a >> (8 * i));
    g.bytes[size_t(8 + i)] = uint8_t(b >> (8 * i));
  }
  g.bytes[6] = uint8_t((g.bytes[6] & 0x0F) | 0x40);  // version 4
  g.bytes[8] = uint8_t((g.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return g;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
    text = text.substr(1, 36);
  // Wrapped text is down to 36 characters by now, so it needs its hyphens; 32 bare digits in
  // braces make 34 and are refused.
  if (text.size() == 36) return ParseDigits(text, true);
  if (text.size() == 32) return ParseDigits(text, false);
  return std::nullopt;
}

std::string Guid::ToString() const {
  static const char digits[] = "0123456789abcdef";
  std::string s(36, '-');
  size_t pos = 0;
  for (int i = 0; i < 16; ++i) {
    // The string starts as all hyphens, so skipping a position leaves one in place.
    if (i == 4 || i == 6 || i == 8 || i == 10) ++pos;
    s[pos++] = digits[bytes[size_t(i)] >> 4];
    s[pos++] = digits[bytes[size_t(i)] & 15];
  }
  return s;
}

bool Guid::IsEmpty() const {
  for (uint8_t b : bytes)
    if (b) return false;
  return true;
}

size_t GuidHash::operator()(const Guid& g) const noexcept {
  uint64_t a = 0, b = 0;
  for (int i = 0; i < 8; ++i) {
    a |= uint64_t(g.bytes[size_t(i)]) << (8 * i);
    b |= uint64_t(g.bytes[size_t(8 + i)]) << (8 * i);
  }
  // GUIDs are mostly random already; mix so that hand-made ones spread too.
  uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
  // Multiplying carries bits upwards only, so the high bits are folded down for tables that pick a
  // bucket from the low ones.
  h ^= h >> 29;
  return size_t(h);
}

// Sets only the keys of the current kind; arguments left from another kind stay. A number outside
// the enum matches no case and changes nothing.
void CommandData::InitArguments() {
  switch (function) {
    case CommandFunction::Move:
      intArgs.Set("Direction", 0);
      intArgs.Set("Speed", 0);
      break;
    case CommandFunction::Say:
      intArgs.Set("Time", 3);
      stringArgs.Set("Text", "");
      break;
    case CommandFunction::WaitForTime:
      intArgs.Set("Time", 1);
      break;
    case CommandFunction::PlaySound:
      stringArgs.Set("Text", "None");
      break;
    case CommandFunction::Repeat:
      intArgs.Set("Time", 1);
      break;
    case CommandFunction::Visible:
      intArgs.Set("State", 0);
      break;
    case CommandFunction::Emote:
      intArgs.Set("State", 0);
      intArgs.Set("Time", 3);
      break;
    case CommandFunction::WaitForBroadcast:
    case CommandFunction::Broadcast:
      stringArgs.Set("From", "");
      stringArgs.Set("To", "");
      break;
    case CommandFunction::Null:
    case CommandFunction::StartOnPlay:
      break;
  }
}

namespace ExtensionMethods {

bool TryParseGuid(const char* guidString, Guid& guid) {
  // Comes first because building a std::string from null is undefined.
  if (!guidString) throw std::invalid_argument("guidString");
  return TryParseGuid(std::string(guidString), guid);
}

bool TryParseGuid(const std::string& guidString, Guid& guid) {
  std::optional<Guid> parsed = Guid::Parse(guidString);
  // A failed parse overwrites guid with the empty one; the caller's earlier value is lost.
  guid = parsed ? *parsed : Guid::Empty();
  return parsed.has_value();
}

}  // namespace ExtensionMethods

}  // namespace data
