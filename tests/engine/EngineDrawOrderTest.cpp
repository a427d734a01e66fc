// The draw traversal: which graphics are drawn, in which order, with which alpha.
#include <gtest/gtest.h>

#include <algorithm>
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

// Googletest builds a fresh fixture for each test, so `drawn` starts empty. Within a test it keeps
// growing over frames until cleared.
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
  // Drops alpha and position, so a test about order can compare plain names.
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
  Element* view = Make(app.root(), "view");
  view->SetAnchorsAndPivot({0, 0});
  view->anchoredPosition = {100, 100};
  view->sizeDelta = {400, 200};
  view->AddComponent<Mask>();
  struct Case {
    const char* name;
    Vec2 at;  // lower-left corner, in the view
    bool shadow;
    bool shown;
  };
  // The view is 400 x 200 and the boxes are 100 x 100, so one at x 350 straddles the right edge
  // and one at 450 is wholly past it. The last starts at 404, only 4 units out, less than its
  // effect distance of 6, and counts as drawn.
  const Case cases[] = {
      {"inside", {50, 50}, false, true},
      {"across the edge", {350, 50}, false, true},
      {"outside", {450, 50}, false, false},
      {"below", {50, -150}, false, false},
      {"its shadow reaches in", {404, 50}, true, true},
  };
  for (const Case& c : cases) {
    Element* e = Make(view, c.name);
    e->SetAnchorsAndPivot({0, 0});
    e->anchoredPosition = c.at;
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
    // Being drawn is not enough to be hit: the last case is drawn, but its centre, at x 454 in the
    // view, is clipped, so the hit must go elsewhere.
    EXPECT_EQ(HitTest(centre) == e, c.shown && view->WorldRect().Contains(centre));
  }
  EXPECT_EQ(HitTest(offCanvas->WorldRect().center()), nullptr);

  // Scrolled into the view, it is drawn and hit.
  Element* outside = view->Find("outside");
  // Now spans x 150 to 250 and y 60 to 160 in the view, with its centre clear of the other boxes,
  // so nothing drawn later takes the hit.
  outside->anchoredPosition = {150, 60};
  drawn.clear();
  app.engine().Draw();
  const std::vector<std::string> names = Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "outside"), names.end());
  EXPECT_EQ(HitTest(outside->WorldRect().center()), outside);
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
