// Layout rectangles (anchors, pivots, scale, rotation) and layout groups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/LayoutGroup.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

// An absolute tolerance in canvas units. Between 1024 and 2048 neighbouring floats lie about
// 0.00012 apart, so 1e-3 leaves room for a few rounding steps in the largest coordinates used
// here.
constexpr float EPS = 1e-3f;

// Uses EXPECT rather than ASSERT, so a wrong rectangle reports all four numbers and the calling
// loop goes on to its next case.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, EPS);
  EXPECT_NEAR(actual.y, expected.y, EPS);
  EXPECT_NEAR(actual.width, expected.width, EPS);
  EXPECT_NEAR(actual.height, expected.height, EPS);
}

// Callers pass a wider eps when a point has gone through several rotations and scales, where
// rounding errors add up.
void ExpectVec(Vec2 actual, Vec2 expected, float eps = EPS) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
}

class EngineLayout : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with its own element tree.
  // The raw Element pointers in the tests are valid only while this member lives.
  HeadlessApp app;
  // A 1000 x 500 panel with its lower-left corner at (100, 200) on the canvas.
  Element* Panel() {
    // With anchors and pivot all at the parent's lower-left corner, anchoredPosition is directly
    // the panel's corner and sizeDelta its full size. The top edge is therefore at y = 700 and the
    // right edge at x = 1100, which the sums below rely on.
    Element* p = app.root()->CreateChild("panel");
    p->SetAnchorsAndPivot({0, 0});
    p->anchoredPosition = {100, 200};
    p->sizeDelta = {1000, 500};
    return p;
  }
};

TEST_F(EngineLayout, RootIsTheReferenceCanvas) {
  // Checked before any Step: the root has its size and is live as soon as the app exists. Other
  // tests rely on its centre being (960, 540).
  ExpectRect(app.root()->WorldRect(), {0, 0, 1920, 1080});
  EXPECT_TRUE(app.root()->IsLive());
}

TEST_F(EngineLayout, AnchorsAndPivotPlaceTheRectangle) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect world;
  };
  // The size is the anchor span times the parent's size, plus sizeDelta. The pivot sits at the
  // point that divides the anchor span in the pivot's proportions, moved by anchoredPosition. For
  // "bottom-right pivot" that is (1100, 200) + (-5, 5) = (1095, 205), and a pivot x of 1 puts the
  // left edge at 1095 - 50 = 1045.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {500, 400, 200, 100}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 100}, {110, 580, 200, 100}},
      {"bottom-right pivot", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {50, 60}, {1045, 205, 50, 60}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {120, 210, 960, 480}},
      {"stretched across", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {0, 80}, {100, 460, 1000, 80}},
      {"quarter", {0.25f, 0.5f}, {0.75f, 1}, {0, 0}, {0, 0}, {0, 0}, {350, 450, 500, 250}},
  };
  Element* panel = Panel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Element* e = panel->CreateChild(c.name);
    e->SetAnchors(c.anchorMin, c.anchorMax);
    e->pivot = c.pivot;
    e->anchoredPosition = c.anchoredPosition;
    e->sizeDelta = c.sizeDelta;
    ExpectRect(e->WorldRect(), c.world);
    // Back and forth between canvas and local points.
    for (Vec2 p : {Vec2{0, 0}, Vec2{13, -7}, Vec2{-100, 250}}) ExpectVec(e->ScreenToLocal(e->LocalToScreen(p)), p);
    // Local points are measured from the pivot, so rect().min() is negative unless the pivot is at
    // the lower left: (-100, -50) for "centred", (-50, 0) for "bottom-right pivot".
    ExpectVec(e->ScreenToLocal(c.world.min()), e->rect().min());
    EXPECT_TRUE(e->ContainsScreenPoint(c.world.center()));
    EXPECT_FALSE(e->ContainsScreenPoint({c.world.xMax() + 1, c.world.center().y}));
    // SetSize and SetLocalPosition invert size() and localPosition().
    Vec2 pos = e->localPosition();
    // For a stretched element the size is not sizeDelta itself: in a 1000 x 500 panel, "stretched"
    // needs a sizeDelta of (-679, -377) to measure 321 x 123.
    e->SetSize({321, 123});
    ExpectVec(e->size(), {321, 123});
    e->SetLocalPosition(pos + Vec2{5, 6});
    ExpectVec(e->localPosition(), pos + Vec2{5, 6});
  }
}

TEST_F(EngineLayout, StretchLeavesTheInsets) {
  Element* panel = Panel();
  Element* e = panel->CreateChild("inset");
  // An off-centre pivot, because the insets must come out the same wherever the pivot is.
  e->pivot = {0.2f, 0.7f};
  // The arguments run left, bottom, right, top, unlike a layout group's padding. Here x = 100 +
  // 10, y = 200 + 20, width = 1000 - 10 - 30 and height = 500 - 20 - 40.
  e->Stretch(10, 20, 30, 40);
  ExpectRect(e->WorldRect(), {110, 220, 960, 440});
}

TEST_F(EngineLayout, RotatedAndScaledParentCarriesItsChildren) {
  Element* parent = app.root()->CreateChild("parent");
  parent->anchoredPosition = {0, 0};  // pivot at the canvas centre (960, 540)
  parent->sizeDelta = {400, 200};
  // Degrees, counter-clockwise: the parent's local right points up on the canvas.
  parent->localRotation = 90;
  parent->localScale = {2, 2, 1};
  Element* child = parent->CreateChild("child");
  child->SetAnchorsAndPivot({1, 0.5f});  // right edge middle of the parent
  child->sizeDelta = {20, 10};
  // Parent's right-middle (200, 0) lands 400 units above the centre once rotated and doubled.
  ExpectVec(child->LocalToScreen({0, 0}), {960, 940});
  // WorldRect is the upright box around the turned child. Its 20 x 10 doubles to 40 x 20 and the
  // quarter turn swaps the sides. The pivot at (960, 940) is the child's right-middle, so the
  // child hangs down from there to y = 900 and reaches 10 to either side.
  ExpectRect(child->WorldRect(), {950, 900, 20, 40});
  EXPECT_TRUE(child->ContainsScreenPoint({960, 920}));
  EXPECT_FALSE(child->ContainsScreenPoint({980, 920}));
  for (Vec2 p : {Vec2{3, 4}, Vec2{-10, 2}}) ExpectVec(child->ScreenToLocal(child->LocalToScreen(p)), p);
  Vec2 corners[4];
  child->GetWorldCorners(corners);
  // Corners keep their local identity instead of being sorted on the canvas. Local (-20, -5)
  // doubles to (-40, -10), turns to (10, -40) and lands at (970, 900).
  ExpectVec(corners[0], {970, 900});  // lower-left of the child turned to the right
}

TEST_F(EngineLayout, SetParentCanKeepTheWorldPose) {
  Element* a = Panel();
  a->localRotation = 30;
  a->localScale = {2, 0.5f, 1};
  Element* b = app.root()->CreateChild("b");
  b->anchoredPosition = {-300, 100};
  b->localRotation = -45;
  Element* e = a->CreateChild("e");
  e->anchoredPosition = {40, -30};
  Vec2 before = e->LocalToScreen({0, 0});
  // The origin alone would not show a wrong rotation or scale, so a second point away from the
  // pivot is compared as well.
  Vec2 edge = e->LocalToScreen({50, 20});
  e->SetParent(b, true);
  EXPECT_EQ(e->parent(), b);
  ExpectVec(e->LocalToScreen({0, 0}), before, 0.01f);
  // The element had no rotation of its own, so its world angle was a's 30 degrees. Under b, turned
  // by -45, it needs 30 - (-45) = 75 to look the same. Its scale likewise takes over a's (2, 0.5),
  // since b is unscaled.
  EXPECT_NEAR(e->localRotation, 30 + 45, EPS);
  EXPECT_NEAR(e->localScale.x, 2, EPS);
  EXPECT_NEAR(e->localScale.y, 0.5f, EPS);
  ExpectVec(e->LocalToScreen({50, 20}), edge, 0.05f);

  e->SetParent(a, false);  // fields kept as they are
  EXPECT_NEAR(e->localRotation, 75, EPS);
}

TEST_F(EngineLayout, SiblingOrderAndLookup) {
  Element* p = Panel();
  Element* a = p->CreateChild("a");
  Element* b = p->CreateChild("b");
  Element* c = p->CreateChild("c");
  c->CreateChild("deep");
  // The order goes from a, b, c to c, a, b. Moving a to the end then gives c, b, a, which leaves b
  // at index 1.
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  // An index past the end is clamped to the last place, not rejected.
  a->SetSiblingIndex(99);
  EXPECT_EQ(p->GetChild(2), a);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  EXPECT_EQ(p->Find("b"), b);
  // Find looks at direct children only; FindDeep also goes down into their descendants.
  EXPECT_EQ(p->Find("deep"), nullptr);
  EXPECT_NE(p->FindDeep("deep"), nullptr);
  EXPECT_TRUE(p->FindDeep("deep")->IsChildOf(p));
}

// Leaves the anchors at their defaults. Tests pass different pivots to show that a group places a
// child by its rectangle, not by its pivot.
Element* Child(Element* parent, const std::string& name, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  Element* e = parent->CreateChild(name);
  e->pivot = pivot;
  e->sizeDelta = size;
  return e;
}

TEST_F(EngineLayout, HorizontalGroupPlacesChildrenWithSpacingAndGrowsToContent) {
  Element* row = Panel();
  auto* group = row->AddComponent<HorizontalLayoutGroup>();
  group->padding = {10, 20, 30, 40};  // left, right, top, bottom
  group->spacing = 5;
  group->childAlignment = ChildAlign::Center;
  group->fitToContent = true;
  Element* a = Child(row, "a", {100, 50});
  Element* hidden = Child(row, "hidden", {999, 999});
  // An inactive child takes neither width nor spacing: b starts at 110 + 100 + 5 = 215, right
  // after a.
  hidden->SetActive(false);
  Element* b = Child(row, "b", {200, 100}, {0, 0});
  Element* c = Child(row, "c", {50, 400}, {1, 1});
  app.Step();
  // Panel top is at y = 700; the cross room is 500 - 30 - 40 = 430 units tall.
  ExpectRect(a->WorldRect(), {110, 700 - 30 - 215 - 25, 100, 50});
  ExpectRect(b->WorldRect(), {215, 700 - 30 - 215 - 50, 200, 100});
  ExpectRect(c->WorldRect(), {420, 700 - 30 - 215 - 200, 50, 400});
  EXPECT_NEAR(row->size().x, 10 + 100 + 5 + 200 + 5 + 50 + 20, EPS);

  // These are plain field writes with no call to mark the group as changed; the layout of the next
  // Step picks them up.
  group->childAlignment = ChildAlign::Start;
  group->controlChildCrossSize = true;
  group->fitCrossToContent = true;
  app.Step();
  // The height comes from the tallest child's own 400. Stretching the children to the old room of
  // 430 first would give 500 again, and the row could not shrink to 470.
  EXPECT_NEAR(row->size().y, 30 + 400 + 40, EPS);
  ExpectRect(b->WorldRect(), {215, row->WorldRect().yMax() - 30 - 400, 200, 400});
}

TEST_F(EngineLayout, VerticalGroupRunsTopToBottomAndAlignsInSpareRoom) {
  Element* column = Panel();
  auto* group = column->AddComponent<VerticalLayoutGroup>();
  group->spacing = 10;
  // For a column, childAlignment works sideways, so End means the right edge: a starts at 1100 -
  // 100 and b at 1100 - 300. mainAlignment places the whole block along the column.
  group->childAlignment = ChildAlign::End;
  group->mainAlignment = ChildAlign::Center;
  Element* a = Child(column, "a", {100, 100});
  Element* b = Child(column, "b", {300, 200});
  app.Step();
  // 310 units of content in 500: 95 units above and below.
  ExpectRect(a->WorldRect(), {1000, 700 - 95 - 100, 100, 100});
  ExpectRect(b->WorldRect(), {800, 700 - 95 - 310, 300, 200});
  ExpectRect(column->WorldRect(), {100, 200, 1000, 500});  // not fitted: keeps its size
}

TEST_F(EngineLayout, NestedGroupsAreLaidOutInnermostFirst) {
  Element* outer = Panel();
  auto* og = outer->AddComponent<VerticalLayoutGroup>();
  og->spacing = 10;
  // Starts with no width, so the 30 + 4 + 40 = 74 can only come from the inner row. The top-left
  // pivot keeps its left edge in place while it widens.
  Element* inner = Child(outer, "inner", {0, 60}, {0, 1});
  auto* ig = inner->AddComponent<HorizontalLayoutGroup>();
  ig->fitToContent = true;
  ig->spacing = 4;
  Child(inner, "x", {30, 60});
  Child(inner, "y", {40, 60});
  Element* below = Child(outer, "below", {10, 10}, {0, 1});
  app.Step();  // one frame is enough: the inner row has its width before the column reads it
  EXPECT_NEAR(inner->size().x, 74, EPS);
  ExpectRect(inner->WorldRect(), {100, 640, 74, 60});
  ExpectRect(below->WorldRect(), {100, 620, 10, 10});
}

// A block that grows in the middle of a frame moves the blocks below it at once, grids and
// rows alike (one base, one call).
TEST_F(EngineLayout, LayoutNowLaysOutASubtreeWithinTheFrame) {
  Element* outer = Panel();
  auto* og = outer->AddComponent<VerticalLayoutGroup>();
  og->spacing = 10;
  Element* inner = Child(outer, "inner", {0, 60}, {0, 1});
  inner->AddComponent<HorizontalLayoutGroup>()->fitToContent = true;
  Element* x = Child(inner, "x", {30, 60});
  Element* below = Child(outer, "below", {10, 10}, {0, 1});
  Element* grid = Child(outer, "grid", {300, 10}, {0, 1});
  auto* g = grid->AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 40};
  g->spacing = {0, 0};
  Element* cell = Child(grid, "cell0", {1, 1});
  Child(grid, "cell1", {1, 1});
  app.Step();
  ExpectRect(below->WorldRect(), {100, 620, 10, 10});

  x->sizeDelta = {30, 160};
  // The row fits only its width to its content, so its height has to be set by hand here. The
  // column then puts below at 700 - 160 - 10 - 10 = 520.
  inner->sizeDelta.y = 160;
  // Children added since the last Step count in LayoutNow as well. The grid goes from one row of
  // 40 to two.
  Child(grid, "cell2", {1, 1});
  Child(grid, "cell3", {1, 1});
  LayoutNow(outer);
  ExpectRect(below->WorldRect(), {100, 520, 10, 10});
  EXPECT_NEAR(grid->size().y, 80, EPS);  // 4 cells in 3 columns: two rows
  ExpectRect(cell->WorldRect(), {100, 520 - 10 - 40, 100, 40});

  // Outside the subtree nothing moves before the frame's own layout.
  Element* other = Panel();
  other->AddComponent<VerticalLayoutGroup>();
  Element* lone = Child(other, "lone", {10, 10}, {0, 1});
  // By its centre anchors lone still sits at (600, 440); its column would move it to (100, 690). A
  // layout that strayed outside outer would therefore show.
  const Rect before = lone->WorldRect();
  LayoutNow(outer);
  ExpectRect(lone->WorldRect(), before);
}

TEST_F(EngineLayout, GridFillsRowsAndGrowsItsHeight) {
  Element* panel = Panel();
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->padding = {10, 10, 10, 10};
  // Overrides the children's own size: each is created at 1 x 1 and comes out at 200 x 100.
  grid->cellSize = {200, 100};
  grid->spacing = {20, 30};
  std::vector<Element*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Child(panel, "cell" + std::to_string(i), {1, 1}));
  app.Step();
  // (1000 - 20 + 20) / 220 = 4 columns, so two rows.
  EXPECT_NEAR(panel->size().y, 10 + 100 + 30 + 100 + 10, EPS);
  // Read after the Step, because the panel is held at its lower-left corner: as its height goes
  // from 500 to 250, the top drops from 700 to 450.
  float top = panel->WorldRect().yMax();
  ExpectRect(cells[0]->WorldRect(), {110, top - 110, 200, 100});
  ExpectRect(cells[3]->WorldRect(), {110 + 3 * 220, top - 110, 200, 100});
  // The fifth cell wraps to the second row, so its bottom edge is 10 + 100 + 30 + 100 = 240 below
  // the top.
  ExpectRect(cells[4]->WorldRect(), {110, top - 240, 200, 100});
}

}  // namespace
