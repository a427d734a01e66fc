/*
 * Checks the in-memory document model: how GUIDs are parsed, made and ordered, which arguments a
 * command starts with, and how texture pixels are addressed. The tests share no fixture and build
 * their own values. GUIDs are followed from text to value and back, so parsing and printing are
 * checked against each other. Commands are filled by InitArguments and compared with a table of
 * expected keys, values and order.
 */
#include "data/DocumentModel.h"

#include <gtest/gtest.h>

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
  // One rule is broken per entry: no text, a digit short, a digit over, a wrong separator, a
  // letter outside hex, and a hyphen one place late with the length still 36.
  for (const char* bad : {"", "0f8fad5b-d9cb-469f-a165-70867728950", "0f8fad5b-d9cb-469f-a165-70867728950e0",
                          "0f8fad5b_d9cb-469f-a165-70867728950e", "0g8fad5b-d9cb-469f-a165-70867728950e",
                          "0f8fad5bd-9cb-469f-a165-70867728950e"})
    EXPECT_FALSE(Guid::Parse(bad)) << bad;
  EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_TRUE(Guid::Empty().IsEmpty());
}

TEST(Guid, NewGuidsAreVersion4DistinctAndOrderedAsText) {
  std::set<Guid> seen;
  for (int i = 0; i < 1000; ++i) {
    Guid g = Guid::NewGuid();
    EXPECT_FALSE(g.IsEmpty());
    // Index 14 is the first digit of the third group (8 digits, hyphen, 4 digits, hyphen), where a
    // GUID keeps its version.
    EXPECT_EQ(g.ToString()[14], '4');
    EXPECT_TRUE(seen.insert(g).second);
    EXPECT_EQ(Guid::Parse(g.ToString()), g);
  }
  // Ordered as their text is: a set of GUIDs lists them the way a sorted listing of names would.
  std::string previous;
  // The set walks in operator< order, so a comparison that disagreed with the text would fail
  // here.
  for (const Guid& g : seen) {
    EXPECT_LT(previous, g.ToString());
    previous = g.ToString();
  }
}

TEST(Guid, NewGuidsDoNotReplayWhenTheSharedRandomNumbersAreReseeded) {
  engine::Random::Seed(7);
  const Guid first = Guid::NewGuid();
  // If NewGuid drew from the shared generator, the same seed would give the same GUID again and
  // two documents could get one identity.
  engine::Random::Seed(7);
  EXPECT_NE(Guid::NewGuid(), first);
}

TEST(TryParseGuid, ResultsAndNullArgument) {
  // Starts as a real GUID so the IsEmpty check below proves that a failed parse clears the output.
  Guid g = Guid::NewGuid();
  EXPECT_FALSE(ExtensionMethods::TryParseGuid(std::string(""), g));
  EXPECT_TRUE(g.IsEmpty());
  EXPECT_TRUE(ExtensionMethods::TryParseGuid("7C9E6679-7425-40DE-944B-E07FC1F90AE7", g));
  EXPECT_EQ(g.ToString(), "7c9e6679-7425-40de-944b-e07fc1f90ae7");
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
    // Copied to vectors so the comparison covers key order as well as values: Move must list
    // Direction before Speed.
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
  engine::Texture t(3, 2);
  t.Pixels()[0] = {1, 2, 3, 4};      // (0, 0): bottom-left
  t.Pixels()[5] = {9, 8, 7, 6};      // (2, 1): top-right
  EXPECT_EQ(ExtensionMethods::GetPixel32(t, 0, 0), Color32(1, 2, 3, 4));
  EXPECT_EQ(ExtensionMethods::GetPixel32(t, 2, 1), Color32(9, 8, 7, 6));
  EXPECT_TRUE(ExtensionMethods::IsValidPixel(t, 2, 1));
  // Width and height are exclusive limits. Without the x check, (3, 0) would become index 0 * 3 +
  // 3 = 3, which is inside the buffer but is pixel (0, 1).
  EXPECT_FALSE(ExtensionMethods::IsValidPixel(t, 3, 0));
  EXPECT_FALSE(ExtensionMethods::IsValidPixel(t, 0, 2));
  EXPECT_FALSE(ExtensionMethods::IsValidPixel(t, -1, 0));
  EXPECT_FALSE(ExtensionMethods::IsValidPixel(t, 0, -1));
}
