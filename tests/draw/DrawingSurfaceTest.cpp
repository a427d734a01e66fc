// The drawing surface through real pointer events: the input area, the tile tools, zoom and
// pan within bounds, and the cell under the pointer. A small surface with the background
// editor's tools stands in for the editor.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/DocumentModel.h"
#include "draw/CanvasInput.h"
#include "draw/DrawingSurface.h"
#include "draw/DrawingToolBG.h"
#include "draw/TileCanvas.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "support/AppTest.h"

namespace {

using data::Guid;
using engine::Vec2;

// The grid is 13 by 13, so a cell is 520 / 13 = 40 units wide at the smallest zoom and 60, 80 and
// 100 at the next three sizes.
constexpr float AREA = 520;
// These numbers are both the keys the tools are added under and the indices of their buttons in
// `toolButtons`, so the two must stay in step.
constexpr int kBrush = 0, kFill = 1, kPan = 2;

// Stands between the tools and the canvas: the tools are built with this object as their painter,
// ask it for the brush and the cell under the pointer, and write cells and edits back through it.
class TestTileSurface : public engine::Component, public draw::DrawingSurface<draw::DrawingToolBG>, public draw::ITilePainter {
 public:
  // A fresh GUID differs from the default ones that fill the canvas, so a painted cell can be told
  // from an untouched one.
  Guid brush = Guid::NewGuid();
  draw::CommandStack history;
  engine::Ref<draw::TileCanvas> canvas;

  // `canvas` has to be set before the first frame, because the cell lookup and SetTile use it
  // without a null check.
  void Bind(const SurfaceParts& parts, draw::TileCanvas* tiles) {
    BindSurface(parts);
    canvas = tiles;
    AddTool(kBrush, std::make_unique<draw::BrushToolBG>(this));
    AddTool(kFill, std::make_unique<draw::FillToolBG>(this));
    AddTool(kPan, std::make_unique<draw::PanToolBG>(this));
    WireInput();
  }
  // The held pointer is acted on once a frame, not once per move, so a test must step after a
  // press or a move before it can see its effect.
  void Update(float) override { ActOnHeldPointer(); }

  Guid GetBrushColor() const override { return brush; }
  // The result may lie past the last cell, as GetTile limits it at zero only; SetTile drops such a
  // cell.
  draw::GridPosition GetTileAtMouse() const override {
    return GetTile(canvas->rectTransform(), engine::Engine::Instance().input().pointerPosition(), {13, 13});
  }
  draw::TileCanvas* GetCanvas() const override { return canvas.get(); }
  // Writes straight to the canvas and leaves `history` alone. A test can therefore prepare cells
  // with it without creating an undo entry.
  void SetTile(int x, int y, const Guid& id) override {
    if (!canvas->IsValidTile(x, y)) return;
    canvas->SetTile(x, y, id);
    canvas->Apply();
  }
  draw::CommandStack& GetCommandStack() override { return history; }
};

class DrawingSurfaceTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    auto root = std::make_unique<engine::Element>("Surface");
    root->Stretch();
    root->AddComponent<engine::Canvas>()->sortingOrder = 100;
    // A button beside the area, drawn under the zoomed picture's reach.
    beside = root->CreateChild("Beside");
    beside->sizeDelta = {200, 200};
    // The button's middle is 260 + 150 = 410 left of the area's middle, so it covers 310 to 510.
    // That leaves a gap of 50 units before the area's edge at 260, and Outside() falls into it.
    beside->anchoredPosition = {-(AREA * 0.5f + 150), 0};
    beside->AddComponent<engine::Image>();
    besideButton = beside->AddComponent<engine::Button>();
    besideButton->onClick.AddListener([this] { ++besideTaps; });

    area = root->CreateChild("InputArea");
    area->sizeDelta = {AREA, AREA};
    area->AddComponent<engine::Image>();
    area->AddComponent<engine::Mask>();
    input = area->AddComponent<draw::CanvasInput>();
    content = area->CreateChild("Content");
    // With anchor and pivot at the top left, `anchoredPosition` is the offset between the two top
    // left corners. For content of width w, x runs from -(w - 520) to 0 and y from 0 to w - 520.
    content->SetAnchorsAndPivot({0, 1});
    content->sizeDelta = {AREA, AREA};
    auto* picture = content->AddComponent<engine::RawImage>();
    // The picture must not take the pointer itself: presses are meant for the area, which carries
    // the CanvasInput.
    picture->raycastTarget = false;
    auto* tiles = content->AddComponent<draw::TileCanvas>();
    tiles->canvasImage = picture;
    // 13 * 13 = 169 cells, each a default GUID.
    tiles->SetTiles(std::vector<Guid>(169));

    zoomIn = root->CreateChild("ZoomIn")->AddComponent<engine::Button>();
    zoomOut = root->CreateChild("ZoomOut")->AddComponent<engine::Button>();
    zoomOut->SetInteractable(false);  // as the templates start it
    for (int i = 0; i < 3; ++i) toolButtons.push_back(root->CreateChild("Tool")->AddComponent<engine::Button>());

    surface = root->AddComponent<TestTileSurface>();
    // The zoom level is an index into `canvasSizes`, so the four sizes 520, 780, 1040 and 1300
    // give levels 0 to 3.
    surface->Bind({.canvasInput = input,
                   .canvasContent = content,
                   .canvasSizes = {{AREA, AREA}, {AREA * 1.5f, AREA * 1.5f}, {AREA * 2, AREA * 2}, {AREA * 2.5f, AREA * 2.5f}},
                   .zoomInButton = zoomIn,
                   .zoomOutButton = zoomOut,
                   .toolButtons = toolButtons},
                  tiles);
    // The tree takes over ownership here and `root` is empty afterwards. The tests go on through
    // the raw pointers kept in the fixture and reach the root as `area->parent()`.
    app().root()->AddChild(std::move(root));
    Step();
  }

  // The centre of cell (x, y) on screen, from the picture's world rectangle.
  Vec2 CellCentre(int x, int y) const {
    // Read afresh on each call, so the point follows zoom and pan; a centre worked out before
    // either is stale. World y grows upwards, which puts row 0 at the bottom of the picture.
    const engine::Rect r = content->WorldRect();
    return {r.x + (x + 0.5f) * r.width / 13, r.y + (y + 0.5f) * r.height / 13};
  }
  Vec2 Outside() const { return {area->WorldRect().xMin() - 40, area->WorldRect().center().y}; }
  void Press(Vec2 p) { app().Press(p.x, p.y); }
  void MoveTo(Vec2 p) { app().MoveTo(p.x, p.y); }
  Guid Cell(int x, int y) const { return surface->canvas->GetTile(x, y); }
  int Painted() const {
    int n = 0;
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) n += Cell(x, y) == surface->brush;
    return n;
  }

  engine::Element* area = nullptr;
  engine::Element* content = nullptr;
  engine::Element* beside = nullptr;
  engine::Button* besideButton = nullptr;
  int besideTaps = 0;
  draw::CanvasInput* input = nullptr;
  engine::Button* zoomIn = nullptr;
  engine::Button* zoomOut = nullptr;
  std::vector<engine::Button*> toolButtons;
  TestTileSurface* surface = nullptr;
};

TEST_F(DrawingSurfaceTest, APressOutsideTheAreaDraggedInPaintsNothing) {
  Press(Outside());
  Step();
  MoveTo(CellCentre(3, 3));
  Step(5);
  // Being over the canvas and being pressed are separate states: a press counts for the canvas if
  // it began there, and dragging in later does not start one.
  EXPECT_TRUE(input->PointerOverCanvas());
  EXPECT_FALSE(input->PointerDown());
  app().Release();
  Step();
  EXPECT_EQ(Painted(), 0);
  EXPECT_FALSE(surface->history.CanUndo());
}

TEST_F(DrawingSurfaceTest, HoldingStillRecordsTheCellOnceAndTheReleasePushesOneEdit) {
  Press(CellCentre(3, 4));
  Step(30);
  EXPECT_EQ(Cell(3, 4), surface->brush);  // painted while held, before the release
  // The cells change during the stroke, but the edit reaches the history at the release. Thirty
  // frames on one cell still make a single entry.
  EXPECT_FALSE(surface->history.CanUndo());
  app().Release();
  Step();
  EXPECT_EQ(surface->history.UndoCount(), 1);
  surface->history.Undo();
  EXPECT_EQ(Painted(), 0);
  EXPECT_FALSE(surface->history.CanUndo());
}

TEST_F(DrawingSurfaceTest, PaintingOverTheBrushValuePushesNothingAndKeepsRedo) {
  // Gives the cell the brush value without an undo entry, so the stroke over it below has nothing
  // to change.
  surface->SetTile(6, 6, surface->brush);
  Press(CellCentre(1, 1));
  Step();
  app().Release();
  Step();
  surface->history.Undo();
  ASSERT_TRUE(surface->history.CanRedo());
  Press(CellCentre(6, 6));
  Step(3);
  app().Release();
  Step();
  // The first stroke was undone, so an entry here could come from the second stroke alone. Pushing
  // one would also have dropped the redo list.
  EXPECT_FALSE(surface->history.CanUndo());
  EXPECT_TRUE(surface->history.CanRedo());
}

TEST_F(DrawingSurfaceTest, LeavingAndComingBackContinuesOneStrokeReleasedOutside) {
  Press(CellCentre(1, 1));
  Step();
  MoveTo(Outside());
  Step();
  EXPECT_FALSE(input->PointerOverCanvas());
  // The x left of the picture clamps to column 0, so without the pause this move would paint cell
  // (0, 9) and the count below would exceed 2.
  MoveTo({Outside().x, CellCentre(0, 9).y});  // painting pauses outside
  Step(3);
  MoveTo(CellCentre(2, 1));
  Step();
  MoveTo(Outside());
  // The release happens off the area and must still end the stroke, or its edit would never reach
  // the history.
  app().Release();
  Step();
  EXPECT_FALSE(input->PointerDown());
  EXPECT_EQ(Painted(), 2);
  EXPECT_EQ(surface->history.UndoCount(), 1);
  surface->history.Undo();
  EXPECT_EQ(Painted(), 0);
}

TEST_F(DrawingSurfaceTest, AFastSwipePaintsOnlyTheCellsUnderThePointerEachFrame) {
  Press(CellCentre(0, 0));
  Step();
  MoveTo(CellCentre(6, 0));
  Step();
  MoveTo(CellCentre(12, 0));
  Step();
  app().Release();
  Step();
  // One cell for each of the three frames, at columns 0, 6 and 12; the cells between them are not
  // filled in.
  EXPECT_EQ(Painted(), 3);
  EXPECT_EQ(Cell(6, 0), surface->brush);
  EXPECT_EQ(Cell(12, 0), surface->brush);
}

TEST_F(DrawingSurfaceTest, ZoomedInAndPannedToTheFarCornerATapPaintsThatCell) {
  surface->ZoomIn();
  surface->ZoomIn();
  // Long enough for the zoom animation to finish, so the size can be compared exactly.
  StepSeconds(0.3);
  EXPECT_EQ(content->size().x, AREA * 2);
  toolButtons[kPan]->onClick.Invoke();  // as the template binds them
  surface->SetTool(kPan);
  EXPECT_TRUE(toolButtons[kPan]->IsSelected());
  EXPECT_FALSE(toolButtons[kBrush]->IsSelected());
  // Far more than the content can move. At size 1040 the limit is 1040 - 520 = 520 on each axis,
  // which is where the drag stops. Left and up brings the bottom right corner, cell (12, 0), into
  // view.
  app().Drag(area->WorldRect().center(), area->WorldRect().center() + Vec2{-3000, 3000}, 6);
  EXPECT_EQ(content->anchoredPosition.x, -AREA);
  EXPECT_EQ(content->anchoredPosition.y, AREA);
  EXPECT_EQ(Painted(), 0);  // the pan tool paints nothing

  surface->SetTool(kBrush);
  // Has to be computed after the pan, since the cell was out of view before it.
  const Vec2 corner = CellCentre(12, 0);
  ASSERT_TRUE(area->WorldRect().Contains(corner));
  app().Tap(corner.x, corner.y);
  EXPECT_EQ(Cell(12, 0), surface->brush);
  EXPECT_EQ(Painted(), 1);

  // The zoomed picture reaches over the button beside the area but is clipped there and
  // takes none of its taps.
  ASSERT_TRUE(content->WorldRect().Contains(beside->WorldRect().center()));
  Tap(beside);
  EXPECT_EQ(besideTaps, 1);
}

TEST_F(DrawingSurfaceTest, ThePanToolMovesFromTheFirstUnitAndStaysInBounds) {
  surface->SetTool(kPan);
  const Vec2 c = area->WorldRect().center();
  app().Drag(c, c + Vec2{200, -200}, 4);
  EXPECT_EQ(content->anchoredPosition, (Vec2{0, 0}));  // at level 0 the content cannot move

  surface->ZoomIn();
  StepSeconds(0.3);
  // At size 780 the content is 260 larger than the area, and half of that, 130 = 520 * 0.25, hangs
  // over on each side.
  const Vec2 zoomed{-AREA * 0.25f, AREA * 0.25f};  // the picture's middle at the view's
  EXPECT_EQ(content->anchoredPosition, zoomed);
  Press(c);
  Step();
  // A move this small shows that no drag threshold swallows the first units of a pan.
  MoveTo(c + Vec2{-5, 3});
  Step();
  EXPECT_EQ(content->anchoredPosition, (zoomed + Vec2{-5, 3}));
  Step(20);  // holding still moves nothing and paints nothing
  app().Release();
  Step();
  EXPECT_EQ(content->anchoredPosition, (zoomed + Vec2{-5, 3}));
  EXPECT_EQ(Painted(), 0);

  // Pan limits the offset itself, whatever the distance asked for: at this size to between 0 and
  // 260 = 520 * 0.5 on each axis.
  surface->Pan({5000, -5000});
  EXPECT_EQ(content->anchoredPosition, (Vec2{0, 0}));
  surface->Pan({-5000, 5000});
  EXPECT_EQ(content->anchoredPosition, (Vec2{-AREA * 0.5f, AREA * 0.5f}));
}

TEST_F(DrawingSurfaceTest, ZoomStopsAtBothEndsAndSetsItsButtons) {
  EXPECT_TRUE(zoomIn->IsInteractable());
  EXPECT_FALSE(zoomOut->IsInteractable());
  surface->ZoomOut();
  EXPECT_EQ(surface->ZoomLevel(), 0);
  // One call more than there are levels to climb; the fourth leaves the level at 3.
  for (int i = 0; i < 4; ++i) surface->ZoomIn();
  EXPECT_EQ(surface->ZoomLevel(), 3);
  EXPECT_FALSE(zoomIn->IsInteractable());
  EXPECT_TRUE(zoomOut->IsInteractable());
  StepSeconds(0.3);
  EXPECT_EQ(content->size(), (Vec2{AREA * 2.5f, AREA * 2.5f}));
  // At size 1300 this stops at an offset of 780, with the view's middle at (780 + 260) / 1300 =
  // 0.8 of the width. Holding that point at size 1040 would need an offset of 832 - 260 = 572,
  // past the limit of 520, so the bounds win over the held point.
  surface->Pan({-5000, 5000});
  surface->ZoomOut();
  EXPECT_EQ(surface->ZoomLevel(), 2);
  EXPECT_TRUE(zoomIn->IsInteractable());
  StepSeconds(0.3);
  // Zooming out keeps the content covering the area.
  EXPECT_EQ(content->size(), (Vec2{AREA * 2, AREA * 2}));
  EXPECT_EQ(content->anchoredPosition, (Vec2{-AREA, AREA}));
}

// Zooming holds the picture point at the view's middle there, in every frame of the animation,
// in and out; a pan made while a zoom runs is kept by the rest of it.
TEST_F(DrawingSurfaceTest, ZoomHoldsTheMiddleOfTheViewAndKeepsAPanMadeDuringIt) {
  const Vec2 middle = area->WorldRect().center();
  // Gives the point as a fraction of the picture, which stays comparable while the picture's size
  // changes.
  auto underMiddle = [&] {
    const engine::Rect r = content->WorldRect();
    return Vec2{(middle.x - r.x) / r.width, (middle.y - r.y) / r.height};
  };
  auto expectHeld = [&](Vec2 held, const char* what) {
    SCOPED_TRACE(what);
    // Checked in each frame because a size and an offset moving out of step could still agree at
    // the end of the zoom.
    for (int frame = 0; frame < 18; ++frame) {
      Step();
      EXPECT_NEAR(underMiddle().x, held.x, 1e-4f) << "frame " << frame;
      EXPECT_NEAR(underMiddle().y, held.y, 1e-4f) << "frame " << frame;
    }
  };
  surface->ZoomIn();
  expectHeld({0.5f, 0.5f}, "in from the whole picture");
  surface->SetTool(kPan);
  // At size 780 this moves the middle to 0.5 + 70 / 780 = 0.59 across and 0.5 - 40 / 780 = 0.449
  // up. The pan is small enough that the bounds do not interfere at 780 or 1040; otherwise the
  // point could not be held.
  app().Drag(middle, middle + Vec2{-70, 40}, 4);
  const Vec2 looked = underMiddle();
  ASSERT_GT(looked.x, 0.55f);  // the pan moved the view right and down the picture
  ASSERT_LT(looked.y, 0.45f);
  surface->ZoomIn();
  expectHeld(looked, "in after a pan");
  surface->ZoomOut();
  expectHeld(looked, "out");

  // A pan two frames into a zoom: the zoom goes on around what the pan brought to the middle.
  surface->ZoomIn();
  Step(2);
  Press(middle);
  Step();
  MoveTo(middle + Vec2{50, -30});
  Step();
  app().Release();
  // Taken right after the release with no frame between, so it is the point the rest of the zoom
  // has to keep.
  const Vec2 panned = underMiddle();
  EXPECT_LT(panned.x, looked.x - 0.01f);
  EXPECT_GT(panned.y, looked.y + 0.01f);
  StepSeconds(0.3);
  EXPECT_EQ(content->size(), (Vec2{AREA * 2, AREA * 2}));
  EXPECT_NEAR(underMiddle().x, panned.x, 1e-4f);
  EXPECT_NEAR(underMiddle().y, panned.y, 1e-4f);
}

// Two fingers: the second takes back what the first had begun to paint; spreading them zooms
// around the point between them, moving them together pans, and neither paints until both
// are up. A lifted finger settles the zoom on the nearest size.
TEST_F(DrawingSurfaceTest, TwoFingersZoomBetweenThemPanAndNeverPaint) {
  engine::Input& fingers = app().engine().input();
  // Off the view's middle on purpose: a zoom around the middle instead of the point between the
  // fingers would fail the checks.
  const Vec2 between = area->WorldRect().center() + Vec2{60, 40};
  auto under = [&](Vec2 p) {
    const engine::Rect r = content->WorldRect();
    return Vec2{(p.x - r.x) / r.width, (p.y - r.y) / r.height};
  };
  auto expectUnder = [&](Vec2 p, Vec2 fraction) {
    EXPECT_NEAR(under(p).x, fraction.x, 1e-4f);
    EXPECT_NEAR(under(p).y, fraction.y, 1e-4f);
  };
  const Vec2 held = under(between);
  Press(between - Vec2{50, 0});
  Step(2);
  EXPECT_EQ(Painted(), 1);  // the first finger alone paints
  fingers.OtherFingerDown(7, between + Vec2{50, 0});
  Step();
  // The cell painted by the first finger is taken back when the second comes down, and the check
  // further on finds no entry in the history either.
  EXPECT_EQ(Painted(), 0);
  // The fingers go from 100 to 200 apart, so the content doubles from 520 to 1040. That is exactly
  // the size of level 2, so settling after the gesture changes nothing.
  for (int i = 1; i <= 5; ++i) {  // spread to twice the distance
    MoveTo(between - Vec2{50.0f + 10 * i, 0});
    fingers.OtherFingerMove(7, between + Vec2{50.0f + 10 * i, 0});
    Step();
  }
  EXPECT_EQ(content->size(), (Vec2{AREA * 2, AREA * 2}));
  expectUnder(between, held);
  const Vec2 moved = between + Vec2{-30, 20};  // both fingers along
  MoveTo(moved - Vec2{100, 0});
  fingers.OtherFingerMove(7, moved + Vec2{100, 0});
  Step();
  expectUnder(moved, held);
  EXPECT_EQ(content->size(), (Vec2{AREA * 2, AREA * 2}));

  fingers.OtherFingerUp(7);
  Step();
  // This move must not pan either: after the release the held point is still expected under
  // `moved`.
  MoveTo(CellCentre(2, 2));  // the finger left down paints nothing either
  Step(3);
  app().Release();
  StepSeconds(0.3);
  EXPECT_EQ(Painted(), 0);
  EXPECT_FALSE(surface->history.CanUndo());
  EXPECT_EQ(surface->ZoomLevel(), 2);
  EXPECT_TRUE(zoomOut->IsInteractable());
  expectUnder(moved, held);

  // A finger down beside the area is no gesture: the first one paints on.
  surface->ZoomOut();
  surface->ZoomOut();
  StepSeconds(0.3);
  Press(CellCentre(1, 1));
  Step();
  fingers.OtherFingerDown(8, Outside());
  Step();
  MoveTo(CellCentre(2, 1));
  Step();
  app().Release();
  fingers.OtherFingerUp(8);
  Step();
  EXPECT_EQ(Painted(), 2);
}

TEST_F(DrawingSurfaceTest, AnUnknownToolIsRefusedWithAWarning) {
  surface->SetTool(kFill);
  surface->SetTool(7);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Tool does not exist"));
  // The refused call leaves the earlier tool and its button selected.
  EXPECT_EQ(surface->CurrentToolKind(), kFill);
  EXPECT_TRUE(toolButtons[kFill]->IsSelected());
}

TEST_F(DrawingSurfaceTest, AFillTapFillsAndATapOnTheSameTileStillAddsAnEntry) {
  surface->SetTool(kFill);
  const Vec2 c = CellCentre(5, 5);
  app().Tap(c.x, c.y);
  EXPECT_EQ(Painted(), 169);
  // The tiles already hold the brush value, yet a second entry is pushed, unlike a brush stroke
  // that changes nothing. It therefore takes two undos to empty the canvas.
  app().Tap(c.x, c.y);
  EXPECT_EQ(surface->history.UndoCount(), 2);
  surface->history.Undo();
  surface->history.Undo();
  EXPECT_EQ(Painted(), 0);
}

TEST_F(DrawingSurfaceTest, ScreenGoingAwayMidStrokeEndsThePressAndKeepsTheStroke) {
  Press(CellCentre(2, 2));
  Step(2);
  // Switching the screen off ends the press and pushes the stroke at once, before another frame
  // runs and without a release.
  area->parent()->SetActive(false);
  EXPECT_FALSE(input->PointerDown());
  EXPECT_EQ(surface->history.UndoCount(), 1);
  area->parent()->SetActive(true);
  // The app was never told of a release, but the old press does not come back with the screen;
  // painting needs a new one.
  MoveTo(CellCentre(4, 4));
  Step(3);
  EXPECT_EQ(Painted(), 1);  // no finger, no paint
}

TEST_F(DrawingSurfaceTest, SwitchedOffToolsGetNoInput) {
  surface->SetToolsEnabled(false);
  Press(CellCentre(2, 2));
  Step(3);
  app().Release();
  Step();
  EXPECT_EQ(Painted(), 0);
  EXPECT_FALSE(surface->history.CanUndo());
}

TEST_F(DrawingSurfaceTest, TheCellUnderThePointerClampsBelowZeroOnlyAndCountsBeyondTheGrid) {
  using Surface = draw::DrawingSurface<draw::DrawingToolBG>;
  const engine::Rect r = content->WorldRect();
  struct Case {
    Vec2 pointer;
    draw::GridPosition cell;
  };
  // Cells are 40 units wide here. One unit past the right edge is 521 / 40, so column 13; 60 above
  // the top is 580 / 40 = 14.5, so row 14; 100 below zero would be negative and becomes 0.
  const Case cases[] = {
      {{r.x + 1, r.y + 1}, {0, 0}},
      {{r.xMax() - 1, r.yMax() - 1}, {12, 12}},
      {{r.x - 100, r.y - 100}, {0, 0}},
      {{r.xMax() + 1, r.y + 1}, {13, 0}},
      {{r.x + 1, r.yMax() + 60}, {0, 14}},
      {{r.x + r.width * 0.5f, r.y + r.height * 0.5f}, {6, 6}},
  };
  for (const Case& c : cases) {
    const draw::GridPosition got = Surface::GetTile(content, c.pointer, {13, 13});
    EXPECT_EQ(got, c.cell) << c.pointer.x << ", " << c.pointer.y;
  }
  // A width of zero cannot be divided into cells. The answer is then the grid size on both axes,
  // one past the last cell, even though the height is a usable 100.
  engine::Element flat("Flat");
  flat.sizeDelta = {0, 100};
  EXPECT_EQ(Surface::GetTile(&flat, {0, 0}, {13, 13}), (draw::GridPosition{13, 13}));
}

}  // namespace
