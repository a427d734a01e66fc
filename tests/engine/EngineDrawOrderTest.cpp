// The draw traversal: which graphics are drawn, in which order, with which alpha.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Text.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

// One record per Draw call, in call order. The defaulted equality compares alpha exactly, with no
// tolerance, so expected values should be exact in binary, such as 0.5 and 0.25.
struct Drawn {
  std::string name;
  float alpha;
  Vec2 origin;  // world position of the local origin
  bool operator==(const Drawn&) const = default;
};

// Paints nothing and only notes that the traversal reached its element, with the alpha and
// transform handed down. Set `out` before the first draw, because Draw dereferences it unchecked.
class Recorder : public Graphic {
 public:
  std::vector<Drawn>* out = nullptr;
  void Draw(Renderer&, const Affine& world, float alpha) override {
    out->push_back({element()->name, alpha, world.Apply({0, 0})});
  }
};

class EngineDrawOrder : public ::testing::Test {
 protected:
  HeadlessApp app;
  std::vector<Drawn> drawn;
  Element* Make(Element* parent, const std::string& name, Vec2 at = {0, 0}) {
    Element* e = parent->CreateChild(name);
    e->anchoredPosition = at;
    e->AddComponent<Recorder>()->out = &drawn;
    return e;
  }
  // Placed by its lower-left corner.
  Element* Corner(Element* parent, const std::string& name, Vec2 at) {
    Element* e = Make(parent, name);
    e->SetAnchorsAndPivot({0, 0});
    e->anchoredPosition = at;
    return e;
  }
  // A scroll view's viewport: a 400 x 200 mask at (100, 100).
  Element* MaskedView() {
    Element* view = Corner(app.root(), "view", {100, 100});
    view->sizeDelta = {400, 200};
    view->AddComponent<Mask>();
    return view;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (auto& d : drawn) n.push_back(d.name);
    return n;
  }
};

TEST_F(EngineDrawOrder, ParentsFirstSiblingsInOrderLayersBySortingOrder) {
  Element* a = Make(app.root(), "a");
  Make(a, "a1");
  Element* popup = Make(a, "popup");
  // The sorting order carries the whole subtree: "popup child" has no Canvas of its own, yet is
  // expected after "b", right behind its popup.
  popup->AddComponent<Canvas>()->sortingOrder = 10;
  Make(popup, "popup child");
  Element* b = Make(app.root(), "b");
  Element* low = Make(b, "low");
  // A negative order puts "low" before everything in the root's layer, even before its own parent
  // "b".
  low->AddComponent<Canvas>()->sortingOrder = -5;
  Element* tie = Make(app.root(), "tie");
  tie->AddComponent<Canvas>()->sortingOrder = 10;  // after the popup: tree order breaks ties
  Make(app.root(), "off")->SetActive(false);
  Element* noDraw = Make(app.root(), "disabled graphic");
  noDraw->GetComponent<Recorder>()->SetEnabled(false);
  app.engine().Draw();
  EXPECT_EQ(Names(), (std::vector<std::string>{"low", "a", "a1", "b", "popup", "popup child", "tie"}));
}

TEST_F(EngineDrawOrder, AlphaAndTransformsComeDownTheTree) {
  Element* group = Make(app.root(), "group", {100, 0});
  group->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Element* inner = Make(group, "inner", {0, 50});
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Element* layer = Make(inner, "layer", {10, 10});
  layer->AddComponent<Canvas>();  // a layer of its own still fades with its ancestors
  app.engine().Draw();
  // Must be an ASSERT: the lines below index `drawn`, which would be out of range after a short
  // frame.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], (Drawn{"group", 0.5f, {1060, 540}}));
  EXPECT_EQ(drawn[1], (Drawn{"inner", 0.25f, {1060, 590}}));
  EXPECT_EQ(drawn[2], (Drawn{"layer", 0.25f, {1070, 600}}));
  // Drawing only happens when asked: the fixture does not draw every frame.
  drawn.clear();
  app.Step();
  EXPECT_TRUE(drawn.empty());
}

// A scroll view's viewport (a mask) with a row of children; what lies wholly outside it, or
// outside the canvas, is left out of the frame: not drawn, not hit, its text never rendered.
TEST_F(EngineDrawOrder, WhatLiesOutsideItsClipIsNeitherDrawnNorHit) {
  Element* view = MaskedView();
  struct Case {
    const char* name;
    Vec2 at;  // lower-left corner, in the view
    bool shadow;
    bool shown;
  };
  const Case cases[] = {
      {"inside", {50, 50}, false, true},
      {"across the edge", {350, 50}, false, true},
      {"outside", {450, 50}, false, false},
      {"below", {50, -150}, false, false},
      {"its shadow reaches in", {404, 50}, true, true},
  };
  for (const Case& c : cases) {
    Element* e = Corner(view, c.name, c.at);
    e->sizeDelta = {100, 100};
    if (c.shadow) e->AddComponent<Shadow>()->effectDistance = {6, -6};
  }
  Element* offCanvas = Make(app.root(), "off the canvas", {1500, 0});  // 960 + 1500 is past 1920
  app.engine().Draw();
  EXPECT_EQ(Names(), (std::vector<std::string>{"view", "inside", "across the edge", "its shadow reaches in"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Element* e = view->Find(c.name);
    const Vec2 centre = e->WorldRect().center();
    EXPECT_EQ(HitTest(centre) == e, c.shown && view->WorldRect().Contains(centre));
  }
  EXPECT_EQ(HitTest(offCanvas->WorldRect().center()), nullptr);

  // Scrolled into the view, it is drawn and hit.
  Element* outside = view->Find("outside");
  outside->anchoredPosition = {150, 60};
  drawn.clear();
  app.engine().Draw();
  const std::vector<std::string> names = Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "outside"), names.end());
  EXPECT_EQ(HitTest(outside->WorldRect().center()), outside);
}

// A part out of sight is left out with all it holds, unless something it holds shows: a child
// may stand outside its parent, turned or scaled into sight, reach in with its shadow or start
// a layer of its own (not clipped here); what a mask out of sight holds stays clipped by it,
// but for a layer, and a mask's padding clips beyond its rectangle.
TEST_F(EngineDrawOrder, WhatAPartOutOfSightHoldsIsDrawnAndHitWhereItShows) {
  Element* view = MaskedView();
  // Each case: a plain holder placed by its lower-left corner in the view (x >= 400 is out of
  // sight), its shown part made by `make`; `hit`, in the view, is where that part must be hit.
  struct Case {
    const char* name;
    Vec2 holderAt;
    std::optional<float> maskPadding;  // the holder's mask, if any
    std::function<Element*(Element* holder)> make;
    bool shown;
    std::optional<Vec2> hit;
  };
  const Case cases[] = {
      {"a child outside its parent", {600, 50}, std::nullopt, [&](Element* h) { return Corner(h, "back in", {-400, 0}); },
       true, Vec2{250, 100}},
      {"a grandchild under two parents out of sight", {600, 50}, std::nullopt,
       [&](Element* h) {
         Element* mid = h->CreateChild("further out");
         mid->SetAnchorsAndPivot({0, 0});
         mid->anchoredPosition = {300, 0};
         return Corner(mid, "far back in", {-800, 0});
       },
       true, Vec2{150, 100}},
      {"a turned child reaching in", {600, 50}, std::nullopt,
       [&](Element* h) {
         Element* bar = Make(h, "turned");
         bar->sizeDelta = {20, 600};  // 600 wide once turned, about the holder's centre
         bar->localRotation = 90;
         return bar;
       },
       true, Vec2{380, 100}},
      {"a scaled child reaching in", {600, 50}, std::nullopt,
       [&](Element* h) {
         Element* dot = Make(h, "scaled");
         dot->sizeDelta = {20, 20};
         dot->localScale = {30, 30, 1};
         return dot;
       },
       true, Vec2{380, 100}},
      {"a shadow reaching in", {404, 50}, std::nullopt,
       [&](Element* h) {
         Element* e = Corner(h, "shadowed", {0, 0});
         e->AddComponent<Shadow>()->effectDistance = {6, -6};
         return e;
       },
       true, std::nullopt},  // drawn for its shadow; its own rectangle lies outside the clip
      {"a layer of its own", {600, 50}, std::nullopt,
       [&](Element* h) {
         Element* e = Corner(h, "layer", {0, 0});
         e->AddComponent<Canvas>();
         return e;
       },
       true, Vec2{650, 100}},
      {"in a mask out of sight", {600, 50}, 0.f, [&](Element* h) { return Corner(h, "clipped", {-400, 0}); },
       false, std::nullopt},
      {"a layer in a mask out of sight", {600, 50}, 0.f,
       [&](Element* h) {
         Element* e = Corner(h, "layer back in", {-400, 0});
         e->AddComponent<Canvas>();
         return e;
       },
       true, Vec2{250, 100}},
      {"within a mask's padding", {600, 50}, 300.f, [&](Element* h) { return Corner(h, "in the padding", {-350, 0}); },
       true, Vec2{320, 100}},
      {"out of sight with its parent", {600, 50}, std::nullopt, [&](Element* h) { return Corner(h, "with it", {0, 0}); },
       false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Element* holder = view->CreateChild(c.name);
    holder->SetAnchorsAndPivot({0, 0});
    holder->anchoredPosition = c.holderAt;
    if (c.maskPadding) holder->AddComponent<Mask>()->padding = *c.maskPadding;
    Element* part = c.make(holder);
    drawn.clear();
    app.engine().Draw();
    const std::vector<std::string> names = Names();
    EXPECT_EQ(std::find(names.begin(), names.end(), part->name) != names.end(), c.shown);
    if (c.hit) EXPECT_EQ(HitTest(Vec2{100, 100} + *c.hit), part);
    else EXPECT_NE(HitTest(part->WorldRect().center()), part);
    holder->SetActive(false);  // out of the way of the next case
  }
}

// The pointer events of a frame hit what the frame before drew: whatever changed in between
// that moves things (the tree's structure, the window's shape) is seen by them.
TEST(EngineDrawnFrameHits, ChangesBetweenFramesAreHit) {
  EngineOptions options = HeadlessApp::DefaultOptions();
  options.drawChangedFrames = true;  // each frame's drawing walks the tree
  HeadlessApp app(options);
  struct Pressed : Component, IPointerDownHandler {
    int presses = 0;
    void OnPointerDown(PointerEventData&) override { ++presses; }
  };
  struct Mover : Component {
    Vec2 to;
    void Update(float) override { element()->anchoredPosition = to; }
  };
  std::vector<Drawn> drawn;
  auto box = [&](const char* name, Vec2 at) {
    Element* e = app.root()->CreateChild(name);
    e->SetAnchorsAndPivot({0, 0});
    e->anchoredPosition = at;
    e->AddComponent<Recorder>()->out = &drawn;
    return e->AddComponent<Pressed>();
  };
  Pressed* moving = box("moving", {100, 100});
  moving->element()->AddComponent<Mover>()->to = {400, 100};
  app.Step(2);
  app.Tap(450, 150);  // where the frame before drew it, after its Update moved it
  EXPECT_EQ(moving->presses, 1);

  Pressed* added = box("added on top", {400, 100});
  app.Tap(450, 150);
  EXPECT_EQ(added->presses, 1);
  EXPECT_EQ(moving->presses, 1);

  // A box held to the right edge moves with it when the window grows wider.
  Pressed* right = box("at the right edge", {0, 100});
  right->element()->SetAnchors({1, 0}, {1, 0});
  right->element()->anchoredPosition = {-100, 100};
  app.Step();
  app.Resize(1280, 540);  // the canvas grows to 2560 x 1080
  app.Tap(2500, 150);
  EXPECT_EQ(right->presses, 1);
}

TEST_F(EngineDrawOrder, ATextOutsideTheViewIsNeverRendered) {
  Element* view = Make(app.root(), "view");
  view->AddComponent<Mask>();
  Element* label = view->CreateChild("label");
  label->sizeDelta = {300, 60};
  // The label's centre is at canvas y 540 - 400 = 140, still on the canvas, so it is the mask that
  // must leave it out.
  label->anchoredPosition = {0, -400};
  auto* text = label->AddComponent<Text>();
  text->text = "Far below";
  // The byte count is static, not tied to this label, so the test compares it with a starting
  // value rather than with zero.
  const size_t before = Text::TextureBytes();
  app.engine().Draw();
  EXPECT_EQ(Text::TextureBytes(), before);
  label->anchoredPosition = {0, 0};
  app.engine().Draw();
  EXPECT_GT(Text::TextureBytes(), before);
}

TEST(EngineDrawEveryFrame, TicksDrawWhenAsked) {
  EngineOptions options = HeadlessApp::DefaultOptions();
  options.drawEveryFrame = true;
  HeadlessApp app(options);
  std::vector<Drawn> drawn;
  app.root()->CreateChild("e")->AddComponent<Recorder>()->out = &drawn;
  // One graphic and three steps must give three records, one draw per step.
  app.Step(3);
  EXPECT_EQ(drawn.size(), 3u);
}

}  // namespace
