/*
 * Tests how GUIDs are parsed, printed, ordered and created, which default arguments each kind of
 * command gets, and how texture pixels are addressed. The GUID parser is held against a simple
 * reference parser defined here, first on hand-picked texts and then on 100000 generated ones, and
 * the two must agree both on what is accepted and on the bytes read. The generated texts come from
 * the shared random numbers, which the tests seed themselves. The command and pixel tests stand
 * alone and use small fixed values.
 */
#include "data/DocumentModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <stdexcept>

#include "engine/Random.h"

using namespace data;

TEST(Guid, TextForms) {
  const std::string lower = "0f8fad5b-d9cb-469f-a165-70867728950e";
  auto g = Guid::Parse(lower);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->ToString(), lower);
  EXPECT_EQ(Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E"), g);
  EXPECT_EQ(Guid::Parse("{0f8fad5b-d9cb-469f-a165-70867728950e}"), g);
  EXPECT_EQ(Guid::Parse("0f8fad5bd9cb469fa16570867728950e"), g);
  // Each text breaks one rule: nothing at all, a digit short, a digit too many, a wrong separator,
  // a letter past f, and a hyphen one place late in a text that still has 36 characters.
  for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
                          "0f8fad5b_d9cb-469f-a165-70867728950e", "0g8fad5b-d9cb-469f-a165-70867728950e",
                          "0f8fad5bd-9cb-469f-a165-70867728950e"})
    EXPECT_FALSE(Guid::Parse(bad)) << bad;
  EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(Guid::Empty().IsEmpty());
}

namespace {

// The parser as first written, a digit at a time: the fast one must accept the same texts and
// read the same bytes.
int ReferenceHex(char c) {
  // A byte with its top bit set falls outside all three ranges whether char is signed or not, so
  // it ends as -1 like any other non-digit.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<Guid> ReferenceParse(std::string_view text) {
  // Brackets come off only at length 38, so they must match and enclose the hyphenated form.
  // Bracketed bare digits make 34 characters and fail the length check below.
  if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
    text = text.substr(1, 36);
  const bool hyphens = text.size() == 36;
  // This check keeps the unchecked indexing below in range: 16 bytes take 32 digits, plus 4
  // hyphens in the long form.
  if (!hyphens && text.size() != 32) return std::nullopt;
  Guid g;
  size_t pos = 0;
  for (size_t i = 0; i < 16; ++i) {
    // The order of the conditions matters: pos++ runs only in the hyphenated form and only before
    // these four bytes. Byte 4 finds its hyphen at position 8, and bytes 6, 8 and 10 at 13, 18 and
    // 23.
    if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10) && text[pos++] != '-') return std::nullopt;
    const int hi = ReferenceHex(text[pos]), lo = ReferenceHex(text[pos + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Bytes are stored in the order of the text, high digit first: "8f" gives 8 * 16 + 15 = 143.
    g.bytes[i] = uint8_t(hi * 16 + lo);
    pos += 2;
  }
  return g;
}

}  // namespace

TEST(Guid, ParseAcceptsExactlyTheTextForms) {
  const std::string lower = "0f8fad5b-d9cb-469f-a165-70867728950e";
  struct Case {
    std::string text;
    bool accepted;
  } cases[] = {
      {"0F8fAd5B-d9Cb-469F-a165-70867728950E", true},
      {"(0f8fad5b-d9cb-469f-a165-70867728950e)", true},
      {"{0f8fad5b-d9cb-469f-a165-70867728950e)", false},
      {"(0f8fad5b-d9cb-469f-a165-70867728950e}", false},
      {"{0f8fad5bd9cb469fa16570867728950e}", false},
      {"[0f8fad5b-d9cb-469f-a165-70867728950e]", false},
      {"{{0f8fad5b-d9cb-469f-a165-70867728950e}}", false},
      {" 0f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950e ", false},
      {"0f8fad5b-d9cb-469f-a165-7086772895-e", false},
      {"0f8fad5b-d9cb-469f-a165+70867728950e", false},
      {"0f8fad5b-d9cb-469f-a16-570867728950e", false},
      {"0f8fad5bd9cb469fa16570867728950e----", false},
      {"0f8fad5b-d9cb469fa16570867728950e", false},
      {"-0f8fad5bd9cb469fa16570867728950e", false},
      // Bytes beside the digit ranges, and those ranges with the top bit set.
      {"/f8fad5b-d9cb-469f-a165-70867728950e", false},
      {":f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"@f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"Gf8fad5b-d9cb-469f-a165-70867728950e", false},
      {"`f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"gf8fad5b-d9cb-469f-a165-70867728950e", false},
      {"\xB0" "f8fad5b-d9cb-469f-a165-70867728950e", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950\xE1", false},
      {"0f8fad5b-d9cb-469f-a165-7086772895\xC6" "e", false},
      {std::string("0f8fad5b-d9cb-469f-a165-70867728950\0", 36), false},
      {std::string("0f8fad5b\0d9cb-469f-a165-70867728950e", 36), false},
      {"00000000-0000-0000-0000-000000000000", true},
      {"ffffffffffffffffffffffffffffffff", true},
      {"FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", true},
  };
  for (const Case& c : cases) {
    const std::optional<Guid> g = Guid::Parse(c.text);
    // The written verdict guards against a mistake in the reference parser itself; the next check
    // also compares the bytes.
    EXPECT_EQ(g.has_value(), c.accepted) << c.text;
    EXPECT_EQ(g, ReferenceParse(c.text)) << c.text;
  }
  // Putting a digit over one hyphen keeps the length at 36, so only a check of that very position
  // can refuse the text.
  for (size_t hyphen : {8, 13, 18, 23}) {
    std::string text = lower;
    text[hyphen] = '0';
    EXPECT_FALSE(Guid::Parse(text)) << text;
  }
  EXPECT_EQ(Guid::Parse(cases[0].text)->ToString(), lower);
  EXPECT_EQ(Guid::Parse("FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF")->ToString(), "ffffffff-ffff-ffff-ffff-ffffffffffff");
}

TEST(Guid, ParseAgreesWithTheDigitAtATimeParserOnRandomAndMutatedText) {
  // The seed alone does not make a run repeatable, because the odd rounds start from NewGuid,
  // which is expected not to follow it. That is why a failing text is printed.
  engine::Random::Seed(20240611);
  auto pick = [](std::string_view from) { return from[size_t(engine::Random::Range(0, int(from.size())))]; };
  // Besides valid characters this holds direct neighbours of the digit ranges, such as '/' and ':'
  // around 0-9, and digits with the top bit set: \xB0 is '0' (0x30) plus 0x80, \xC1 is 'A' (0x41)
  // plus 0x80.
  const std::string_view near = "0123456789abcdefABCDEF-{}()/:@G`g \x80\xB0\xC1\xFF";
  int accepted = 0;
  for (int i = 0; i < 100000; ++i) {
    std::string text;
    if (i % 2 == 0) {
      // Random text of about the right lengths, from bytes near the accepted ones.
      const int lengths[] = {31, 32, 33, 35, 36, 37, 38, 39};
      text.resize(size_t(lengths[engine::Random::Range(0, 8)]));
      for (char& ch : text) ch = engine::Random::Range(0, 8) == 0 ? char(engine::Random::Range(0, 256)) : pick(near);
    } else {
      // A GUID in one of its forms, with a few bytes changed, dropped or added.
      text = Guid::NewGuid().ToString();
      if (i % 3 == 0) text = "{" + text + "}";
      // Rounds divisible by both 3 and 5, such as 15, give bare digits in braces, a 34-character
      // text that must be refused.
      if (i % 5 == 0) text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
      // At most two changes are made to at least 32 characters, so the text never runs empty and
      // there is always a position to pick.
      for (int m = engine::Random::Range(0, 3); m > 0; --m) {
        const size_t at = size_t(engine::Random::Range(0, int(text.size())));
        switch (engine::Random::Range(0, 4)) {
          case 0: text[at] = pick(near); break;
          // Upper case keeps a GUID valid. The cast is needed because an earlier change may have
          // put in a byte above 127, and toupper is undefined for negative values other than EOF.
          case 1: text[at] = char(std::toupper(static_cast<unsigned char>(text[at]))); break;
          case 2: text.erase(at, 1); break;
          default: text.insert(at, 1, pick(near)); break;
        }
      }
    }
    const std::optional<Guid> expected = ReferenceParse(text);
    ASSERT_EQ(Guid::Parse(text), expected) << text;
    accepted += expected.has_value();
  }
  // Both kinds of answer were asked for often.
  EXPECT_GT(accepted, 10000);
  // Random text hardly ever parses, so accepted texts come from the 50000 odd rounds. About a
  // third of those stay unchanged, and 14 in 15 of these have a valid form: roughly 15500, before
  // counting harmless changes.
  EXPECT_LT(accepted, 90000);
}

TEST(Guid, NewGuidsAreVersion4DistinctAndOrderedAsText) {
  std::set<Guid> seen;
  for (int i = 0; i < 1000; ++i) {
    Guid g = Guid::NewGuid();
    EXPECT_FALSE(g.IsEmpty());
    // The version digit opens the third group, after 8 digits, a hyphen, 4 digits and a hyphen:
    // index 14.
    EXPECT_EQ(g.ToString()[14], '4');
    EXPECT_TRUE(seen.insert(g).second);
    EXPECT_EQ(Guid::Parse(g.ToString()), g);
  }
  // Ordered as their text is: a set of GUIDs lists them the way a sorted listing of names would.
  std::string previous;
  for (const Guid& g : seen) {
    // The set iterates by Guid's own ordering, so this fails if that ordering ever differs from
    // comparing the printed text.
    EXPECT_LT(previous, g.ToString());
    previous = g.ToString();
  }
}

TEST(Guid, NewGuidsDoNotReplayWhenTheSharedRandomNumbersAreReseeded) {
  engine::Random::Seed(7);
  const Guid first = Guid::NewGuid();
  // With the same seed again, a NewGuid that drew only on the shared generator would return the
  // first id a second time.
  engine::Random::Seed(7);
  EXPECT_NE(Guid::NewGuid(), first);
}

TEST(TryParseGuid, ResultsAndNullArgument) {
  // Starts from a filled GUID so that the check after the failed parse shows the output being
  // cleared, not merely left alone.
  Guid g = Guid::NewGuid();
  EXPECT_FALSE(ExtensionMethods::TryParseGuid(std::string(""), g));
  EXPECT_TRUE(g.IsEmpty());
  EXPECT_TRUE(ExtensionMethods::TryParseGuid("7C9E6679-7425-40DE-944B-E07FC1F90AE7", g));
  EXPECT_EQ(g.ToString(), "7c9e6679-7425-40de-944b-e07fc1f90ae7");
  // A typed null pointer selects the C string form; the exception's message must be exactly the
  // argument's name.
  const char* none = nullptr;
  try {
    ExtensionMethods::TryParseGuid(none, g);
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "guidString");
  }
}

TEST(CommandData, InitArgumentsPerKindInOrder) {
  using F = CommandFunction;
  // Expected arguments are lists of pairs, not maps, so the order of the keys is compared too:
  // Emote must give State before Time.
  struct Case {
    F function;
    std::vector<std::pair<std::string, int>> ints;
    std::vector<std::pair<std::string, std::string>> strings;
  } cases[] = {
      {F::Null, {}, {}},
      {F::StartOnPlay, {}, {}},
      {F::Move, {{"Direction", 0}, {"Speed", 0}}, {}},
      {F::Say, {{"Time", 3}}, {{"Text", ""}}},
      {F::WaitForTime, {{"Time", 1}}, {}},
      {F::PlaySound, {}, {{"Text", "None"}}},
      {F::Repeat, {{"Time", 1}}, {}},
      {F::Visible, {{"State", 0}}, {}},
      {F::Emote, {{"State", 0}, {"Time", 3}}, {}},
      {F::WaitForBroadcast, {}, {{"From", ""}, {"To", ""}}},
      {F::Broadcast, {}, {{"From", ""}, {"To", ""}}},
  };
  for (const Case& c : cases) {
    CommandData cmd;
    cmd.function = c.function;
    cmd.InitArguments();
    std::vector<std::pair<std::string, int>> ints(cmd.intArgs.begin(), cmd.intArgs.end());
    std::vector<std::pair<std::string, std::string>> strings(cmd.stringArgs.begin(), cmd.stringArgs.end());
    EXPECT_EQ(ints, c.ints) << int(c.function);
    EXPECT_EQ(strings, c.strings) << int(c.function);
    EXPECT_TRUE(cmd.children.empty());
  }
  // Existing values are overwritten, keys keep their place.
  CommandData say;
  say.function = F::Say;
  say.intArgs.Set("Time", 9);
  say.stringArgs.Set("Text", "hello");
  say.InitArguments();
  EXPECT_EQ(*say.intArgs.Find("Time"), 3);
  EXPECT_EQ(*say.stringArgs.Find("Text"), "");
}

TEST(PixelHelpers, IsValidPixelAndGetPixel32ReadRowsFromTheBottom) {
  // Width and height differ so that mixing them up shows. Pixels are stored row by row, so (2, 1)
  // is at 1 * 3 + 2 = 5.
  engine::Texture t(3, 2);
  t.Pixels()[0] = {1, 2, 3, 4};      // (0, 0): bottom-left
  t.Pixels()[5] = {9, 8, 7, 6};      // (2, 1): top-right
  EXPECT_EQ(ExtensionMethods::GetPixel32(t, 0, 0), Color32(1, 2, 3, 4));
  EXPECT_EQ(ExtensionMethods::GetPixel32(t, 2, 1), Color32(9, 8, 7, 6));
  EXPECT_TRUE(ExtensionMethods::IsValidPixel(t, 2, 1));
  // Index 3 does exist in the pixel array, as (0, 1), so x has to be checked against the width on
  // its own, not just the combined index.
  EXPECT_FALSE(ExtensionMethods::IsValidPixel(t, 3, 0));
  EXPECT_FALSE(ExtensionMethods::IsValidPixel(t, 0, 2));
  EXPECT_FALSE(ExtensionMethods::IsValidPixel(t, -1, 0));
  EXPECT_FALSE(ExtensionMethods::IsValidPixel(t, 0, -1));
}
