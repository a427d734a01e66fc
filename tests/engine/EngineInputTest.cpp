// Hit testing and pointer routing through the frame loop, with graphics that draw nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

class Blank : public Graphic {
 public:
  void Draw(Renderer&, const Affine&, float) override {}
};

using Log = std::vector<std::string>;

class PointerSpy : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  PointerSpy(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  void OnDrag(PointerEventData& d) override {
    Add("drag");
    lastDrag = d.position;
  }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  Vec2 lastDrag;

 private:
  void Add(const char* what) { m_log->push_back(element()->name + ":" + what); }
  std::shared_ptr<Log> m_log;
};

// Only clicks: no press handler of its own.
class ClickOnly : public Component, public IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// Only drags: the click goes to a handler above.
class DragOnly : public Component, public IDragHandler {
 public:
  int drags = 0;
  void OnDrag(PointerEventData&) override { ++drags; }
};

class EngineInput : public ::testing::Test {
 protected:
  HeadlessApp app;
  std::shared_ptr<Log> log = std::make_shared<Log>();

  // A box placed by its lower-left corner on the canvas, with a blank graphic.
  Element* Box(Element* parent, const std::string& name, Rect r, bool spy = true) {
    Element* e = parent->CreateChild(name);
    e->SetAnchorsAndPivot({0, 0});
    Vec2 origin = parent == app.root() ? Vec2{0, 0} : parent->WorldRect().min();
    e->anchoredPosition = r.min() - origin;
    e->sizeDelta = r.size();
    e->AddComponent<Blank>();
    if (spy) e->AddComponent<PointerSpy>(log);
    return e;
  }
  Log Take() {
    Log out = *log;
    log->clear();
    return out;
  }
};

TEST_F(EngineInput, TheTopmostDrawnElementIsHit) {
  Element* under = Box(app.root(), "under", {100, 100, 200, 200});
  Element* over = Box(app.root(), "over", {150, 150, 200, 200});
  EXPECT_EQ(HitTest({160, 160}), over);
  EXPECT_EQ(HitTest({120, 120}), under);
  EXPECT_EQ(HitTest({10, 10}), nullptr);

  // A drawing layer with a higher sorting order wins over later siblings.
  Element* front = Box(app.root(), "front", {0, 0, 500, 500});
  front->SetAsFirstSibling();
  front->AddComponent<Canvas>()->sortingOrder = 5;
  EXPECT_EQ(HitTest({160, 160}), front);
  front->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(HitTest({160, 160}), over);

  // Children are drawn after their parents.
  Element* child = Box(under, "child", {110, 110, 20, 20});
  EXPECT_EQ(HitTest({115, 115}), child);
}

TEST_F(EngineInput, InactiveMaskedAndNonTargetElementsAreNotHit) {
  Element* back = Box(app.root(), "back", {0, 0, 1000, 1000});
  Element* hidden = Box(app.root(), "hidden", {100, 100, 100, 100});
  hidden->SetActive(false);
  EXPECT_EQ(HitTest({150, 150}), back);

  Element* ghost = Box(app.root(), "ghost", {100, 100, 100, 100});
  ghost->GetComponent<Blank>()->raycastTarget = false;
  EXPECT_EQ(HitTest({150, 150}), back);
  ghost->GetComponent<Blank>()->raycastTarget = true;
  EXPECT_EQ(HitTest({150, 150}), ghost);
  ghost->GetComponent<Blank>()->SetEnabled(false);
  EXPECT_EQ(HitTest({150, 150}), back);

  Element* window = Box(app.root(), "window", {300, 300, 100, 100});
  window->AddComponent<Mask>();
  Element* inside = Box(window, "inside", {250, 250, 100, 100});  // pokes out lower-left
  EXPECT_EQ(HitTest({320, 320}), inside);
  EXPECT_EQ(HitTest({270, 270}), back);  // outside the mask

  Element* glass = Box(app.root(), "glass", {600, 600, 100, 100});
  glass->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  Box(glass, "pane", {600, 600, 50, 50});
  EXPECT_EQ(HitTest({620, 620}), back);
}

TEST_F(EngineInput, ATapClicksThePressedElement) {
  Box(app.root(), "a", {100, 100, 100, 100});
  app.Tap(150, 150);
  EXPECT_EQ(Take(), (Log{"a:enter", "a:down", "a:up", "a:click"}));
  EXPECT_TRUE(app.engine().input().pointerPosition() == (Vec2{150, 150}));
  EXPECT_FALSE(app.engine().input().pointerPressed());
}

TEST_F(EngineInput, AClickNeedsTheReleaseOverTheSameElement) {
  Box(app.root(), "a", {100, 100, 100, 100});
  Box(app.root(), "b", {200, 100, 100, 100});
  app.Press(195, 150);
  app.Step();
  app.MoveTo(205, 150);  // over b, within the drag threshold
  app.Release();
  app.Step();
  EXPECT_EQ(Take(), (Log{"a:enter", "a:down", "a:exit", "b:enter", "a:up"}));
}

TEST_F(EngineInput, ADragKeepsReportingToItsElementOutsideIt) {
  PointerSpy* a = Box(app.root(), "a", {100, 100, 100, 100})->GetComponent<PointerSpy>();
  Box(app.root(), "b", {500, 100, 100, 100});
  app.Drag({150, 150}, {550, 150}, 4);
  Log got = Take();
  EXPECT_EQ(got, (Log{"a:enter", "a:down", "a:exit", "a:begin", "a:drag", "a:drag", "a:drag", "b:enter",
                      "a:drag", "a:up", "a:end"}));
  EXPECT_EQ(a->lastDrag, (Vec2{550, 150}));

  // Below the threshold no drag begins.
  app.Press(150, 150);
  app.Step();
  app.MoveTo(150 + FALLBACK_DRAG_THRESHOLD - 1, 150);
  app.Step();
  app.Release();
  app.Step();
  EXPECT_EQ(Take(), (Log{"b:exit", "a:enter", "a:down", "a:up", "a:click"}));
}

TEST_F(EngineInput, EventsGoToTheNearestHandlerAbove) {
  Element* panel = Box(app.root(), "panel", {100, 100, 400, 400});
  Element* icon = Box(panel, "icon", {150, 150, 50, 50}, false);  // draws, handles nothing
  auto* clicker = Box(panel, "clicker", {300, 300, 50, 50}, false)->AddComponent<ClickOnly>();
  Ref<Element> iconRef(icon);
  app.Tap(160, 160);
  EXPECT_EQ(Take(), (Log{"panel:enter", "panel:down", "panel:up", "panel:click"}));
  // Moving between children of the panel: the panel neither exits nor enters. The press goes
  // to the panel, the click to the nearer click handler.
  app.Tap(310, 310);
  EXPECT_EQ(clicker->clicks, 1);
  EXPECT_EQ(Take(), (Log{"panel:down", "panel:up"}));
  app.MoveTo(1000, 1000);
  app.Step();
  EXPECT_EQ(Take(), (Log{"panel:exit"}));
}

TEST_F(EngineInput, ElementsDestroyedBetweenPressAndReleaseAreSkipped) {
  Element* a = Box(app.root(), "a", {100, 100, 100, 100});
  app.Press(150, 150);
  app.Step();
  a->Destroy();
  app.Step();
  app.Release();
  EXPECT_NO_THROW(app.Step());
  EXPECT_EQ(Take(), (Log{"a:enter", "a:down"}));
  EXPECT_FALSE(app.engine().input().pointer().pointerEnter);
}

// The events of one frame share one walk of the tree, but a handler that changes the tree's
// structure is seen by the events after it in the same frame.
TEST_F(EngineInput, EventsOfOneFrameSeeTheTreeAsTheEventsBeforeLeftIt) {
  Element* opener = Box(app.root(), "opener", {100, 100, 100, 100}, false);
  Element* cover = Box(app.root(), "cover", {500, 100, 100, 100});
  cover->SetActive(false);
  Box(app.root(), "beneath", {500, 100, 100, 100})->SetAsFirstSibling();
  struct Opens : Component, IPointerClickHandler {
    Element* target = nullptr;
    void OnPointerClick(PointerEventData&) override { target->SetActive(true); }
  };
  opener->AddComponent<Opens>()->target = cover;
  Input& input = app.engine().input();
  for (Vec2 p : {Vec2{150, 150}, Vec2{550, 150}}) {
    input.PointerDown(p);
    input.PointerUp(p);
  }
  app.Step();
  EXPECT_EQ(Take(), (Log{"cover:enter", "cover:down", "cover:up", "cover:click"}));
}

// A transform with a zero scale flattens its element to a point or a line: nothing is inside it,
// least of all the whole canvas.
TEST_F(EngineInput, AFlattenedElementCoversNothing) {
  Element* back = Box(app.root(), "back", {0, 0, 1920, 1080}, false);
  struct Case {
    Vec3 scale;
    float rotation;
    bool covers;  // the point under its pivot
  };
  const Case cases[] = {
      {{0, 0, 1}, 0, false}, {{0, 1, 1}, 0, false}, {{1, 0, 1}, 30, false},
      {{0.5f, 2, 1}, 30, true}, {{-1, 1, 1}, 180, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.scale.x << " x " << c.scale.y << " at " << c.rotation);
    Element* e = Box(app.root(), "flat", {900, 500, 120, 80}, false);
    e->pivot = {0.5f, 0.5f};
    e->anchoredPosition = {960, 540};
    e->localScale = c.scale;
    e->localRotation = c.rotation;
    EXPECT_EQ(HitTest({960, 540}), c.covers ? e : back);
    EXPECT_EQ(e->ContainsScreenPoint({960, 540}), c.covers);
    EXPECT_EQ(HitTest({100, 100}), back);
    EXPECT_FALSE(e->ContainsScreenPoint({100, 100}));
    e->Destroy();
    app.Step();
  }
}

// The press found a draggable element that went away before the drag began: moving past the
// threshold still makes it a drag, so the click handler above does not get a click.
TEST_F(EngineInput, ADragWhoseElementWentAwayNeverClicks) {
  struct Case {
    const char* what;
    float moveBy;
    bool dragBeganFirst;
    int clicks;
  };
  const Case cases[] = {
      {"gone before the drag, moved far", 400, false, 0},
      {"gone before the drag, moved a little", FALLBACK_DRAG_THRESHOLD - 2, false, 1},
      {"gone during the drag", 400, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Element* panel = Box(app.root(), "panel", {100, 100, 1000, 800}, false);
    auto* clicker = panel->AddComponent<ClickOnly>();
    Element* item = Box(panel, "item", {150, 150, 100, 100}, false);
    auto* dragger = item->AddComponent<DragOnly>();
    app.Press(200, 200);
    app.Step();
    if (c.dragBeganFirst) {
      app.MoveTo(200 + FALLBACK_DRAG_THRESHOLD + 5, 200);
      app.Step();
      EXPECT_EQ(dragger->drags, 1);
    }
    item->Destroy();
    app.Step();
    app.MoveTo(200 + c.moveBy, 200);
    app.Step();
    app.Release();
    app.Step();
    EXPECT_EQ(clicker->clicks, c.clicks);
    panel->Destroy();
    app.Step();
  }
}

// Elements above a hovered element that is destroyed stay entered: moving on within them is
// neither a second enter nor an exit.
TEST_F(EngineInput, AncestorsStayEnteredWhenTheHoveredChildIsDestroyed) {
  Element* panel = Box(app.root(), "panel", {100, 100, 1000, 800});
  Element* child = Box(panel, "child", {150, 150, 100, 100});
  app.MoveTo(200, 200);
  app.Step();
  EXPECT_EQ(Take(), (Log{"child:enter", "panel:enter"}));
  child->Destroy();
  app.Step();
  for (Vec2 p : {Vec2{600, 600}, Vec2{200, 200}, Vec2{700, 300}}) {
    app.MoveTo(p.x, p.y);
    app.Step();
  }
  EXPECT_TRUE(Take().empty());
  app.MoveTo(1500, 1000);
  app.Step();
  EXPECT_EQ(Take(), (Log{"panel:exit"}));
  app.MoveTo(200, 200);
  app.Step();
  EXPECT_EQ(Take(), (Log{"panel:enter"}));
}

// --- drag threshold: about 2 mm on the display ---------------------------------------------

// Pans from the first move: no threshold of its own.
class PanSpy : public PointerSpy {
 public:
  using PointerSpy::PointerSpy;
  float DragThreshold() const override { return 0; }
};

// A display of `dpi` pixels per inch showing the canvas in `width` x `height` pixels.
engine::EngineOptions Display(float dpi, int width = 960, int height = 540) {
  engine::EngineOptions o = HeadlessApp::DefaultOptions();
  o.displayDpi = dpi;
  o.windowWidth = width;
  o.windowHeight = height;
  return o;
}

float Millimetres(float mm, float dpi, float pixelsPerUnit) { return mm / 25.4f * dpi / pixelsPerUnit; }

TEST(EngineDragThreshold, IsTwoMillimetresOfTheDisplayInCanvasUnits) {
  struct Case {
    float dpi;
    int width, height;
    float expected;
  };
  const Case cases[] = {
      {0, 960, 540, FALLBACK_DRAG_THRESHOLD},            // the display does not tell
      {160, 960, 540, Millimetres(2, 160, 0.5f)},        // a small tablet, half-size canvas
      {460, 2340, 1080, Millimetres(2, 460, 1)},         // a phone, full-size canvas
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    HeadlessApp app(Display(c.dpi, c.width, c.height));
    EXPECT_NEAR(DefaultDragThreshold(), c.expected, 0.01f);
  }
  EXPECT_FLOAT_EQ(DefaultDragThreshold(), FALLBACK_DRAG_THRESHOLD);  // no engine
}

// A dp is 1/160 inch; layouts measure a finger's target in canvas units per dp, which follow the
// window's size.
TEST(EngineDensity, IsTheDisplaysDpInPixelsAndCanvasUnits) {
  struct Case {
    float dpi;
    int width, height;
    float pixelsPerDp, unitsPerDp;
    Vec2 canvasDp;
  };
  const Case cases[] = {
      {0, 960, 540, 0, FALLBACK_UNITS_PER_DP, {960, 540}},  // the display does not tell
      {160, 960, 540, 1, 2, {960, 540}},                     // half-size canvas: 2 units a dp
      {440, 2340, 1080, 2.75f, 2.75f, {851, 393}},           // a phone, full-size canvas
      {160, 1024, 768, 1, 1.875f, {1024, 768}},              // a 4:3 tablet's canvas of 1920 x 1440
      {320, 1920, 1080, 2, 2, {960, 540}},                   // a tablet at 2 px per dp
      {160, 915, 412, 1, 1080 / 412.0f, {915, 412}},         // a phone's browser: a CSS pixel each
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    HeadlessApp app(Display(c.dpi, c.width, c.height));
    EXPECT_FLOAT_EQ(app.engine().PixelsPerDp(), c.pixelsPerDp);
    EXPECT_NEAR(app.engine().UnitsPerDp(), c.unitsPerDp, 1e-4f);
    EXPECT_NEAR(app.engine().CanvasSizeDp().x, c.canvasDp.x, 0.5f);
    EXPECT_NEAR(app.engine().CanvasSizeDp().y, c.canvasDp.y, 0.5f);
  }
  HeadlessApp app(Display(160, 960, 540));
  app.Resize(1920, 1080);  // the same canvas drawn twice as big: half the units to a dp
  EXPECT_FLOAT_EQ(app.engine().UnitsPerDp(), 1);
  app.Resize(480, 270);  // and half as big: twice the units
  EXPECT_FLOAT_EQ(app.engine().UnitsPerDp(), 4);
}

TEST_F(EngineInput, AWobblingTapIsATapAndAThreeMillimetreMoveIsADrag) {
  app.engine().input().SetDefaultDragThreshold(Millimetres(2, 160, 0.5f));  // a tablet: 25.2 units
  Box(app.root(), "a", {100, 100, 300, 300});
  Take();
  // A finger that wobbles 20 units every way before it lifts.
  app.Press(250, 250);
  app.Step();
  for (Vec2 d : {Vec2{20, 0}, Vec2{0, 20}, Vec2{-14, -14}, Vec2{0, 0}}) {
    app.MoveTo(250 + d.x, 250 + d.y);
    app.Step();
  }
  app.Release();
  app.Step();
  EXPECT_EQ(Take(), (Log{"a:enter", "a:down", "a:up", "a:click"}));

  const float threeMm = Millimetres(3, 160, 0.5f);
  app.Drag({250, 250}, {250 + threeMm, 250}, 1);
  EXPECT_EQ(Take(), (Log{"a:down", "a:begin", "a:drag", "a:up", "a:end"}));
}

TEST_F(EngineInput, AHandlerWithoutThresholdDragsFromTheFirstMove) {
  Element* pan = Box(app.root(), "pan", {100, 100, 300, 300}, false);
  auto* spy = pan->AddComponent<PanSpy>(log);
  Take();
  app.Press(250, 250);
  app.Step();
  app.MoveTo(251, 250);
  app.Step();
  EXPECT_EQ(Take(), (Log{"pan:enter", "pan:down", "pan:begin", "pan:drag"}));
  EXPECT_EQ(spy->lastDrag, (Vec2{251, 250}));
  app.Release();
  app.Step();
  EXPECT_EQ(Take(), (Log{"pan:up", "pan:end"}));
}

TEST_F(EngineInput, BackKeyLastsOneFrameAndKeysWaitForTheNext) {
  Input& in = app.engine().input();
  in.BackKeyDown();
  EXPECT_FALSE(in.backDown());
  in.TypeText("h");
  in.TypeText("i");
  in.Backspace();
  in.Return();
  EXPECT_TRUE(in.HasPending());  // a still screen wakes for them
  app.Step();
  EXPECT_TRUE(in.backDown());     // no text field took it
  EXPECT_FALSE(in.HasPending());  // and the keys, with no field to go to, are gone
  in.BackKeyUp();
  app.Step();
  EXPECT_FALSE(in.backDown());
  EXPECT_TRUE(in.backUp());
  app.Step();
  EXPECT_FALSE(in.backUp());

  // The fixture's back key spans two frames the same way.
  struct BackSpy : Component {
    int downs = 0, ups = 0;
    void Update(float) override {
      downs += Engine::Instance().input().backDown();
      ups += Engine::Instance().input().backUp();
    }
  };
  auto* spy = app.root()->CreateChild("spy")->AddComponent<BackSpy>();
  app.BackKey();
  EXPECT_EQ(spy->downs, 1);
  EXPECT_EQ(spy->ups, 1);
}

TEST_F(EngineInput, PerFrameFlagsFollowThePointer) {
  struct Flags : Component {
    Log* seen;
    void Update(float) override {
      const Input& in = Engine::Instance().input();
      if (in.pointerDownThisFrame()) seen->push_back("down");
      if (in.pointerUpThisFrame()) seen->push_back("up");
      if (in.pointerPressed()) seen->push_back("pressed");
    }
  };
  Log seen;
  app.root()->CreateChild("flags")->AddComponent<Flags>()->seen = &seen;
  app.Tap(5, 5);
  EXPECT_EQ(seen, (Log{"down", "pressed", "up"}));
}

}  // namespace
