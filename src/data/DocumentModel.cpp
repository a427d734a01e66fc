/*
 * Makes, parses, prints and hashes 128-bit identifiers, and gives a command its starting
 * arguments. Parse chooses a digit layout by the length of the text and ParseDigits reads either
 * layout through one shared hex table; ToString writes the hyphenated layout, which Parse turns
 * back into the same bytes. New identifiers come from a single generator that is seeded on the
 * first call and shared by the later ones.
 */
#include "data/DocumentModel.h"

#include <array>
#include <random>
#include <stdexcept>

namespace data {

namespace {

// Byte -> hex digit value; 0x10 marks every byte that is not a digit of either case.
constexpr std::array<uint8_t, 256> kHexValue = [] {
  std::array<uint8_t, 256> table{};
  // Real digit values fill only the low four bits, so 0x10 stays free as a mark that survives
  // being ORed with other values.
  for (auto& v : table) v = 0x10;
  for (int c = '0'; c <= '9'; ++c) table[size_t(c)] = uint8_t(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) table[size_t(c)] = uint8_t(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) table[size_t(c)] = uint8_t(c - 'A' + 10);
  return table;
}();

// Where the 32 digits stand in 8-4-4-4-12 text, and in 32 digits without hyphens.
constexpr std::array<uint8_t, 32> kHyphenatedDigits = {0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11,
                                                       12, 14, 15, 16, 17, 19, 20, 21, 22, 24, 25,
                                                       26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
constexpr std::array<uint8_t, 32> kPlainDigits = [] {
  std::array<uint8_t, 32> at{};
  for (size_t i = 0; i < at.size(); ++i) at[i] = uint8_t(i);
  return at;
}();

// A million GUIDs are read at start-up: one table look-up a digit, one test for the lot.
std::optional<Guid> ParseDigits(const char* text, const std::array<uint8_t, 32>& at) {
  // Read as unsigned, because a byte above 0x7F in a signed char would give a negative table
  // index.
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  Guid g;
  unsigned bad = 0;
  for (size_t i = 0; i < 16; ++i) {
    const unsigned hi = kHexValue[s[at[2 * i]]];
    const unsigned lo = kHexValue[s[at[2 * i + 1]]];
    // For "a7", hi is 10 and lo is 7, giving byte 0xA7. For "4g", lo is 0x10, which sticks in
    // `bad` and rejects the text after the loop.
    bad |= hi | lo;
    g.bytes[i] = uint8_t(hi << 4 | lo);
  }
  if (bad & 0x10) return std::nullopt;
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
  // The masks keep the random low bits and fix the rest: 0xAB becomes 0x4B here, and 0xFF becomes
  // 0xBF in byte 8. Six bits are fixed in all, leaving 122 random ones.
  g.bytes[6] = uint8_t((g.bytes[6] & 0x0F) | 0x40);  // version 4
  g.bytes[8] = uint8_t((g.bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return g;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
  // Matching braces or parentheses are removed only around 36 characters. A mixed pair stays at 38
  // characters and fails, as do 32 plain digits in braces.
  if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
    text = text.substr(1, 36);
  if (text.size() == 36) {
    // ParseDigits looks at digit positions alone, so the separators have to be checked here.
    if (text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') return std::nullopt;
    return ParseDigits(text.data(), kHyphenatedDigits);
  }
  if (text.size() == 32) return ParseDigits(text.data(), kPlainDigits);
  return std::nullopt;
}

std::string Guid::ToString() const {
  static const char digits[] = "0123456789abcdef";
  // The string starts as all hyphens, so stepping over a position is enough to write one: before
  // byte 4, `pos` moves from 8 to 9.
  std::string s(36, '-');
  size_t pos = 0;
  for (int i = 0; i < 16; ++i) {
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

// The two halves are put together byte by byte, lowest first, so the 64-bit mix does not depend on
// the machine's byte order.
size_t GuidHash::operator()(const Guid& g) const noexcept {
  uint64_t a = 0, b = 0;
  for (int i = 0; i < 8; ++i) {
    a |= uint64_t(g.bytes[size_t(i)]) << (8 * i);
    b |= uint64_t(g.bytes[size_t(8 + i)]) << (8 * i);
  }
  // GUIDs are mostly random already; mix so that hand-made ones spread too.
  uint64_t h = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6) + (a >> 2));
  h ^= h >> 29;
  return size_t(h);
}

// Arguments of other kinds are not removed: a Move command turned into Say keeps "Direction" and
// "Speed". New keys are appended, so the order of the Set calls is also the order in which they
// are stored.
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
  // Tested before the std::string is built, since building one from a null pointer is undefined.
  if (!guidString) throw std::invalid_argument("guidString");
  return TryParseGuid(std::string(guidString), guid);
}

bool TryParseGuid(const std::string& guidString, Guid& guid) {
  std::optional<Guid> parsed = Guid::Parse(guidString);
  // The output is overwritten on failure too. An all-zero GUID is valid text, so only the return
  // value tells it from a failed parse.
  guid = parsed ? *parsed : Guid::Empty();
  return parsed.has_value();
}

}  // namespace ExtensionMethods

}  // namespace data
