// The draw traversal: which graphics are drawn, in which order, with which alpha.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "support/HeadlessApp.h"

using namespace engine;
using testing_support::HeadlessApp;

namespace {

struct Drawn {
  std::string name;
  float alpha;
  Vec2 origin;  // world position of the local origin
  bool operator==(const Drawn&) const = default;
};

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
  popup->AddComponent<Canvas>()->sortingOrder = 10;
  Make(popup, "popup child");
  Element* b = Make(app.root(), "b");
  Element* low = Make(b, "low");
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
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], (Drawn{"group", 0.5f, {1060, 540}}));
  EXPECT_EQ(drawn[1], (Drawn{"inner", 0.25f, {1060, 590}}));
  EXPECT_EQ(drawn[2], (Drawn{"layer", 0.25f, {1070, 600}}));
  // Drawing only happens when asked: the fixture does not draw every frame.
  drawn.clear();
  app.Step();
  EXPECT_TRUE(drawn.empty());
}

TEST(EngineDrawEveryFrame, TicksDrawWhenAsked) {
  EngineOptions options = HeadlessApp::DefaultOptions();
  options.drawEveryFrame = true;
  HeadlessApp app(options);
  std::vector<Drawn> drawn;
  app.root()->CreateChild("e")->AddComponent<Recorder>()->out = &drawn;
  app.Step(3);
  EXPECT_EQ(drawn.size(), 3u);
}

}  // namespace
