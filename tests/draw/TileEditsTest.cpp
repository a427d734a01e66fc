// The tile-grid edits: the tile flood fill, undo and redo of each edit with one redraw per
// step, and an edit whose canvas has gone.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "draw/CommandStack.h"
#include "draw/TileCanvas.h"
#include "draw/TileEdits.h"
#include "engine/Element.h"

namespace {

using data::Guid;

// A pond of w tiles, closed by 4-connected sides, and a diagonal of g tiles shutting off the
// bottom-left corner; top row first.
const std::vector<std::string> kGrid = {
    ".............", ".............", "....wwww.....", "...w....w....", "...w....w....", "....wwww.....",
    ".............", ".............", ".............", ".............", "g............", ".g...........",
    "..g.........."};

// Fixture that writes and reads a 13 by 13 tile canvas as rows of letters. SetGrid turns letters
// into GUIDs through Id, and Grid turns them back through Letter, so expected results can be
// written as pictures. The ids map lives as long as the fixture, which keeps a letter on the same
// GUID across all cases of one test.
class TileEdits : public ::testing::Test {
 protected:
  TileEdits() : root(std::make_unique<engine::Element>("Canvas")) {
    canvas = root->AddComponent<draw::TileCanvas>();
    SetGrid(kGrid);
  }

  void SetGrid(const std::vector<std::string>& rows) {
    std::vector<Guid> grid(169);
    // Rows are written top first while y counts from the bottom: row 3 is y = 9, so the w at x = 3
    // lands at index 3 + 9 * 13 = 120.
    for (int row = 0; row < 13; ++row)
      for (int x = 0; x < 13; ++x) grid[size_t(x + (12 - row) * 13)] = Id(rows[size_t(row)][size_t(x)]);
    canvas->SetTiles(grid);
  }
  std::vector<std::string> Grid() const {
    std::vector<std::string> rows;
    for (int y = 12; y >= 0; --y) {
      std::string row;
      for (int x = 0; x < 13; ++x) row += Letter(canvas->GetTile(x, y));
      rows.push_back(row);
    }
    return rows;
  }
  Guid Id(char letter) {
    if (letter == '.') return Guid::Empty();
    // try_emplace keeps the GUID a letter already has; the new one is stored just for a letter
    // seen for the first time.
    return ids.try_emplace(letter, Guid::NewGuid()).first->second;
  }
  char Letter(const Guid& id) const {
    if (id.IsEmpty()) return '.';
    for (auto& [c, g] : ids)
      if (g == id) return c;
    // An id that no letter stands for shows as '?', which matches no expected row and so fails the
    // comparison.
    return '?';
  }
  uint64_t Redraws() const { return canvas->canvasTexture->Version(); }
  // Takes rows by value, so kGrid stays unchanged. The keys count from the top, as in the picture:
  // key 11 replaces y = 1.
  static std::vector<std::string> With(std::vector<std::string> rows, std::map<int, std::string> changed) {
    for (auto& [row, text] : changed) rows[size_t(row)] = text;
    return rows;
  }

  // Owns the canvas; after root is reset the canvas pointer must not be used, so Grid and Redraws
  // are off limits too.
  std::unique_ptr<engine::Element> root;
  draw::TileCanvas* canvas = nullptr;
  std::map<char, Guid> ids;
};

TEST_F(TileEdits, FillsStopAtOtherTilesNeverCrossDiagonalsAndUndoRestoresTheGrid) {
  struct Case {
    const char* name;
    int x, y;
    char tile;
    std::vector<std::string> after;
  };
  // The pond case fills the 4 by 2 hole, 8 cells, and the corner case just (0, 0), (1, 0) and (0,
  // 1). Erasing from (3, 9) takes two cells, because (4, 10) touches it only by a corner. In the
  // last case x = 13 without a bounds check would give index 13, which is cell (0, 1).
  const Case cases[] = {
      {"inside the pond", 5, 8, 's', With(kGrid, {{3, "...wssssw...."}, {4, "...wssssw...."}})},
      {"the corner behind the diagonal", 0, 0, 's', With(kGrid, {{11, "sg..........."}, {12, "ssg.........."}})},
      {"the empty GUID erases one connected area", 3, 9, '.', With(kGrid, {{3, "........w...."}, {4, "........w...."}})},
      {"the empty GUID on an empty cell", 6, 6, '.', kGrid},
      {"the tile the cell holds", 4, 10, 'w', kGrid},
      {"off the grid", 13, 0, 's', kGrid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetGrid(kGrid);
    draw::CommandStack history;
    // Read after SetGrid, so putting the grid back is not counted as a redraw of the fill.
    const uint64_t before = Redraws();
    history.Execute(std::make_unique<draw::FillTilesCommand>(canvas, Id(c.tile), c.x, c.y));
    EXPECT_EQ(Grid(), c.after);
    EXPECT_EQ(Redraws() - before, c.after == kGrid ? 0u : 1u);
    EXPECT_EQ(history.UndoCount(), 1);  // pushed even when nothing changed
    history.Undo();
    EXPECT_EQ(Grid(), kGrid);
    history.Redo();
    EXPECT_EQ(Grid(), c.after);
  }
}

TEST_F(TileEdits, StrokeAndClearUndoAndRedoWithOneRedrawPerStep) {
  struct Case {
    const char* name;
    // A factory, so that each command is built after SetGrid has restored kGrid for its case.
    std::function<std::unique_ptr<draw::ICommand>()> make;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"stroke",
       [&] {
         // The third value is what kGrid holds in the cell, the fourth what the stroke puts there:
         // (0, 12) goes from empty to s, (4, 10) from w to s. Undo can match kGrid only if the old
         // values agree with it.
         return std::make_unique<draw::DrawTileCommand>(
             canvas, std::vector<draw::TileStrokeData>{{0, 12, Guid::Empty(), Id('s')}, {4, 10, Id('w'), Id('s')}});
       },
       With(kGrid, {{0, "s............"}, {2, "....swww....."}})},
      {"clear", [&] { return std::make_unique<draw::ClearTilesCommand>(canvas, Guid::Empty()); },
       std::vector<std::string>(13, ".............")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetGrid(kGrid);
    draw::CommandStack history;
    uint64_t v = Redraws();
    history.Execute(c.make());
    EXPECT_EQ(Grid(), c.after);
    EXPECT_EQ(Redraws(), ++v);
    history.Undo();
    EXPECT_EQ(Grid(), kGrid);
    EXPECT_EQ(Redraws(), ++v);
    history.Redo();
    EXPECT_EQ(Grid(), c.after);
    EXPECT_EQ(Redraws(), ++v);
  }
}

TEST_F(TileEdits, EditsOfACanvasThatHasGoneDoNothing) {
  draw::CommandStack history;
  history.Execute(std::make_unique<draw::ClearTilesCommand>(canvas, Guid::Empty()));
  history.Execute(std::make_unique<draw::FillTilesCommand>(canvas, Id('s'), 0, 0));
  history.Execute(std::make_unique<draw::DrawTileCommand>(canvas, std::vector<draw::TileStrokeData>{{1, 1, Guid::Empty(), Id('s')}}));
  root.reset();
  history.Undo();
  history.Undo();
  history.Redo();
  // Three edits less two undone plus one redone leaves two to undo: the history keeps its place
  // though the canvas is gone.
  EXPECT_TRUE(history.CanUndo());
}

}  // namespace
