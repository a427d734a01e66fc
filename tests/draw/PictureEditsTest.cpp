// The picture edits: the flood fill's borders, undo and redo of every edit restoring exact
// pixels with one upload per step, edits owning their data, and the float colour round trip.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw/CommandStack.h"
#include "draw/GridSnapshot.h"
#include "draw/PictureEdits.h"

namespace {

using draw::Color32;
using engine::Texture;

// Pictures as text, top row first; each letter a colour.
const std::map<char, Color32> kInk = {
    {'.', {0, 0, 0, 0}},       {'r', {255, 0, 0, 255}},  {'R', {255, 0, 0, 254}},  // R: red but alpha 254
    {'b', {0, 0, 255, 255}},   {'g', {0, 200, 0, 255}},
};

// The texture counts y from the bottom while the text starts at the top, so text row 0 goes to y =
// h - 1. There must be at least one row and all rows need the length of the first. A letter
// missing from kInk throws.
engine::TexturePtr Picture(const std::vector<std::string>& rows) {
  const int h = int(rows.size()), w = int(rows[0].size());
  auto t = Texture::Create(w, h);
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) t->SetPixel(x, h - 1 - row, kInk.at(rows[size_t(row)][size_t(x)]));
  return t;
}

// Reverses Picture(), so a picture can be compared as text and a failure prints readable rows. A
// colour that is not in kInk becomes '?', which matches no expected row.
std::vector<std::string> Rows(const Texture& t) {
  std::vector<std::string> rows;
  for (int y = t.height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < t.width(); ++x) {
      char letter = '?';
      // The comparison is exact and includes alpha, so 'r' with 255 and 'R' with 254 stay apart.
      // The colours in kInk must remain distinct, or the later letter would win.
      for (auto& [c, colour] : kInk)
        if (colour == t.GetPixel(x, y)) letter = c;
      row += letter;
    }
    rows.push_back(row);
  }
  return rows;
}

// One fill with the picture before and after it. Cases where the fill must do nothing repeat the
// same rows in both.
struct FillCase {
  const char* name;
  std::vector<std::string> before;
  int x, y;  // start, y from the bottom
  char ink;
  std::vector<std::string> after;
};

class PictureFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(PictureFill, FillsTheConnectedAreaAndUndoRestoresIt) {
  const FillCase& c = GetParam();
  auto picture = Picture(c.before);
  draw::CommandStack history;
  // Read after the picture is built, so the pixels set by Picture() do not count towards the
  // uploads of the fill.
  const uint64_t version = picture->Version();
  history.Execute(std::make_unique<draw::FillCommand>(picture, draw::ToColorF(kInk.at(c.ink)), c.x, c.y));
  EXPECT_EQ(Rows(*picture), c.after);
  EXPECT_EQ(history.UndoCount(), 1);  // pushed even when nothing changed
  // An upper limit rather than an exact count, because the cases that change no pixel may do
  // without an upload.
  EXPECT_LE(picture->Version() - version, 1u);
  history.Undo();
  EXPECT_EQ(Rows(*picture), c.before);
  history.Redo();
  EXPECT_EQ(Rows(*picture), c.after);
}

// In the diagonal case the fill starts at (1, 0), goes right to (2, 0) and up to (2, 1). The three
// empty pixels at the upper left touch that region only at corners, so they stay empty. The last
// two cases start at x = 3 in a picture 3 wide and at y = -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFill,
    ::testing::Values(
        FillCase{"ClosedRegionStopsAtItsBorder", {"..r..", ".rrr.", "r...r", ".rrr.", "..r.."}, 2, 2, 'b',
                 {"..r..", ".rrr.", "rbbbr", ".rrr.", "..r.."}},
        FillCase{"BorderDifferingOnlyInAlphaStops", {"RRRRR", "R...R", "R...R", "RRRRR"}, 1, 1, 'r',
                 {"RRRRR", "RrrrR", "RrrrR", "RRRRR"}},
        FillCase{"DiagonalGapIsNotCrossed", {"..r", ".r.", "r.."}, 1, 0, 'g', {"..r", ".rg", "rgg"}},
        FillCase{"NewFrameFillsEveryConnectedTransparentPixel", {"...", "...", "..."}, 1, 1, 'b', {"bbb", "bbb", "bbb"}},
        FillCase{"SameColourChangesNothing", {"rr.", "r.."}, 0, 1, 'r', {"rr.", "r.."}},
        FillCase{"StartOutsideChangesNothing", {"rr.", "r.."}, 3, 0, 'b', {"rr.", "r.."}},
        FillCase{"StartBelowTheBottomChangesNothing", {"rr.", "r.."}, 0, -1, 'b', {"rr.", "r.."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureEdits, EveryEditUndoesAndRedoesExactlyWithOneUploadPerStep) {
  const std::vector<std::string> start = {"rgb", ".rg", "b.r"};
  struct Case {
    const char* name;
    // A factory rather than a ready command, because a command is tied to its texture and each
    // case builds a new picture to start from.
    std::function<std::unique_ptr<draw::ICommand>(engine::TexturePtr)> make;
    std::vector<std::string> after;
  };
  // The paste case captures this list by reference, so it has to live until the loop below has
  // finished.
  const std::vector<Color32> pasted = Picture({"bbb", "b.b", "bbb"})->Pixels();
  const Case cases[] = {
      {"draw",
       [](engine::TexturePtr t) {
         // Each record gives x, y, the colour there before and the colour after. The old colours
         // must match the bottom row of the start picture, \"b.r\", since undo is expected to
         // bring back exactly that row.
         return std::make_unique<draw::DrawCommand>(
             t, std::vector<draw::StrokeData>{{0, 0, kInk.at('b'), kInk.at('g')}, {1, 0, kInk.at('.'), kInk.at('g')}});
       },
       {"rgb", ".rg", "ggr"}},
      {"fill", [](engine::TexturePtr t) { return std::make_unique<draw::FillCommand>(t, draw::ToColorF(kInk.at('b')), 0, 1); },
       {"rgb", "brg", "b.r"}},
      {"clear", [](engine::TexturePtr t) { return std::make_unique<draw::ClearCommand>(t, Color32(0, 0, 0, 0)); },
       {"...", "...", "..."}},
      {"paste", [&](engine::TexturePtr t) { return std::make_unique<draw::PasteCommand>(t, pasted); },
       {"bbb", "b.b", "bbb"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = Picture(start);
    draw::CommandStack history;
    uint64_t v = picture->Version();
    history.Execute(c.make(picture));
    EXPECT_EQ(Rows(*picture), c.after);
    // Exactly one step, however many pixels changed: the draw case writes two and the clear case
    // all nine. Undo and redo are held to the same count.
    EXPECT_EQ(picture->Version(), v + 1);
    v = picture->Version();
    history.Undo();
    EXPECT_EQ(Rows(*picture), start);
    EXPECT_EQ(picture->Version(), v + 1);
    v = picture->Version();
    history.Redo();
    EXPECT_EQ(Rows(*picture), c.after);
    EXPECT_EQ(picture->Version(), v + 1);
  }
}

TEST(PictureEdits, ClearingAClearedPictureIsOneEntryAndUndoChangesNothing) {
  auto picture = Picture({"...", "..."});
  draw::CommandStack history;
  history.Execute(std::make_unique<draw::ClearCommand>(picture, Color32(0, 0, 0, 0)));
  // The edit is recorded although no pixel changed, so the history does not depend on what the
  // picture held before.
  EXPECT_EQ(history.UndoCount(), 1);
  history.Undo();
  EXPECT_EQ(Rows(*picture), (std::vector<std::string>{"...", "..."}));
}

TEST(PictureEdits, APasteKeepsTheColoursItWasGiven) {
  auto picture = Picture({"..", ".."});
  std::vector<Color32> clipboard = Picture({"rr", "rr"})->Pixels();
  draw::CommandStack history;
  history.Execute(std::make_unique<draw::PasteCommand>(picture, clipboard));
  // Redo runs after this change, so a command that only referred to the caller's list would now
  // paint blue instead of red.
  clipboard.assign(clipboard.size(), kInk.at('b'));  // a later copy replaces the clipboard
  history.Undo();
  history.Redo();
  EXPECT_EQ(Rows(*picture), (std::vector<std::string>{"rr", "rr"}));
}

TEST(PictureEdits, APasteOfTheWrongSizeWritesNothing) {
  auto picture = Picture({"rr", "rr"});
  // Three colours for four pixels: the sizes do not match, so the picture stays whole instead of
  // being partly overwritten.
  draw::PasteCommand::Clear(*picture, std::vector<Color32>(3, kInk.at('b')));
  EXPECT_EQ(Rows(*picture), (std::vector<std::string>{"rr", "rr"}));
}

TEST(PictureEdits, FloatColoursConvertBackToTheSameBytes) {
  for (int v = 0; v < 256; ++v) {
    // Red and alpha run through all 256 byte values, with green running the other way. A
    // conversion that cut off fractions instead of rounding could come back one lower for some of
    // them.
    const Color32 c(uint8_t(v), uint8_t(255 - v), uint8_t(v / 2), uint8_t(v));
    ASSERT_EQ(draw::ToColorF(c).To32(), c) << v;
  }
}

}  // namespace

namespace {

TEST(GridSnapshot, GivesBackEveryValueWithFewOrManyDistinctOnes) {
  // The counts lie on both sides of 256, the most values that one byte can number. With 400, no
  // value repeats at all.
  for (int distinct : {1, 3, 256, 257, 400}) {
    SCOPED_TRACE(distinct);
    std::vector<Color32> values;
    // Red holds the low byte of the index and green the rest, so 0 and 256 give different colours
    // and the list really has the stated number of distinct values.
    for (int i = 0; i < 400; ++i) values.push_back(Color32(uint8_t(i % distinct), uint8_t((i % distinct) >> 8), 7, 255));
    EXPECT_EQ(draw::GridSnapshot<Color32>(values).Values(), values);
  }
  EXPECT_TRUE(draw::GridSnapshot<Color32>(std::vector<Color32>{}).Values().empty());
}

}  // namespace
