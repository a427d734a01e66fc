// The look tests' layout check on small trees: what it reports, and what a tap can tell apart
// that it lets be.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/DragHandler.h"
#include "engine/Element.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "support/HeadlessApp.h"
#include "support/LookTest.h"

using namespace engine;
using testing_support::HeadlessApp;
using testing_support::LayoutException;

namespace {

class LayoutCheck : public ::testing::Test {
 protected:

  // An element at `r` in its parent's space (lower-left origin), with a picture that takes hits.
  static Element* Panel(Element* parent, const std::string& name, Rect r) {
    Element* e = parent->CreateChild(name);
    e->SetAnchorsAndPivot({0, 0});
    e->anchoredPosition = r.min();
    e->sizeDelta = r.size();
    e->AddComponent<Image>();
    return e;
  }
  static Button* Tappable(Element* parent, const std::string& name, Rect r) {
    return Panel(parent, name, r)->AddComponent<Button>();
  }
  // A scrolled list: a masked viewport at `view` whose content holds rows 100 high, the first
  // at the viewport's top.
  static Element* List(Element* parent, Rect view, int rows) {
    Element* viewport = Panel(parent, "List", view);
    viewport->AddComponent<Mask>();
    Element* content = viewport->CreateChild("Content");
    content->Stretch();
    for (int i = 0; i < rows; ++i) Tappable(content, "Row" + std::to_string(i), {0, view.height - 100.0f * (i + 1), view.width, 100});
    viewport->AddComponent<ScrollView>()->content = content;
    return viewport;
  }

  Element* root() { return app.root(); }
  // The failures the check reports on the whole tree (the canvas is 1920 x 1080).
  std::vector<std::string> Faults(const std::vector<LayoutException>& known = {}) {
    app.Step();
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      testing_support::ExpectLayoutFits(root(), {960, 540}, known);
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
    return out;
  }

  // A 960 x 540 window at one pixel a dp: two canvas units a dp.
  static engine::EngineOptions OnePixelADp() {
    engine::EngineOptions o = HeadlessApp::DefaultOptions();
    o.displayDpi = 160;
    return o;
  }
  // The faults of the finger check.
  std::vector<std::string> FingerFaults(const std::vector<testing_support::FingerException>& known = {}) {
    app.Step();
    ::testing::TestPartResultArray results;
    {
      ::testing::ScopedFakeTestPartResultReporter reporter(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
      testing_support::ExpectFingerSized(root(), {960, 540}, known);
    }
    std::vector<std::string> out;
    for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
    return out;
  }

  HeadlessApp app{OnePixelADp()};
};

TEST_F(LayoutCheck, LetsBeWhatATapTellsApart) {
  Tappable(root(), "Left", {100, 100, 200, 100});
  Tappable(root(), "Right", {300, 100, 200, 100});  // edge to edge
  Tappable(root(), "Card", {100, 300, 400, 400})->element()->AddComponent<DragHandler>();
  Tappable(root()->Find("Card"), "CardButton", {20, 20, 100, 100});  // on the card it belongs to
  Tappable(root(), "Off", {100, 300, 400, 400})->element()->SetActive(false);
  Panel(root(), "Faded", {-500, 300, 400, 400})->AddComponent<CanvasGroup>()->alpha = 0;
  Tappable(root()->Find("Faded"), "FadedButton", {0, 0, 400, 400});
  // Rows scrolled beyond the viewport are clipped away, even beyond the canvas's edge.
  List(root(), {600, 100, 400, 350}, 6)->Find("Content")->anchoredPosition = {0, -200};
  // A folder in front of another: its body takes the taps on the folder behind.
  Element* back = Panel(root(), "BackFolder", {1100, 100, 700, 500});
  Tappable(back, "BackCard", {50, 50, 200, 200});
  Element* front = Panel(root(), "FrontFolder", {1100, 100, 700, 500});
  Tappable(front, "FrontCard", {100, 100, 200, 200});
  EXPECT_EQ(Faults(), std::vector<std::string>{});

  // A popup over a tint that closes it on a tap beside it: what lies under the tint takes no tap.
  Element* popups = root()->CreateChild("Popups");
  popups->Stretch();
  Panel(popups, "Tint", {0, 0, 1920, 1080})->AddComponent<DragHandler>();
  Tappable(popups, "PopupButton", {150, 150, 300, 300});
  EXPECT_EQ(Faults(), std::vector<std::string>{});
  Tappable(popups, "OnThePopup", {200, 200, 100, 100});
  EXPECT_EQ(Faults().size(), 1u);
}

TEST_F(LayoutCheck, ReportsEachControlOutsideTheCanvasAndEachOverlap) {
  Tappable(root(), "HalfOff", {1820, 500, 200, 100});
  Tappable(root(), "Play", {100, 100, 200, 100});
  Panel(root(), "Stroke", {250, 150, 200, 100})->AddComponent<DragHandler>();
  Tappable(root(), "Locked", {120, 120, 100, 50})->SetInteractable(false);  // takes no tap: on Play, no fault
  // A list reaching below the canvas shows its first row there.
  List(root(), {600, -50, 400, 100}, 3);
  Tappable(root(), "UnderTheList", {900, 20, 200, 40});
  // A control drawn over a whole other one hides it: no cover, a fault.
  Tappable(root(), "Small", {1300, 700, 100, 100});
  Tappable(root(), "Big", {1250, 650, 300, 300});
  const std::vector<std::string> faults = Faults();
  ASSERT_EQ(faults.size(), 5u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("HalfOff at (1820, 500) - (2020, 600) reaches outside the canvas"), std::string::npos) << faults[0];
  EXPECT_NE(faults[1].find("Row0 at (600, -50) - (1000, 50) reaches outside the canvas"), std::string::npos) << faults[1];
  EXPECT_NE(faults[2].find("Play at (100, 100) - (300, 200) and Stroke at (250, 150) - (450, 250) overlap by 50 x 50"),
            std::string::npos)
      << faults[2];
  EXPECT_NE(faults[3].find("Row0 at (600, -50) - (1000, 50) and UnderTheList"), std::string::npos) << faults[3];
  EXPECT_NE(faults[4].find("Small at (1300, 700) - (1400, 800) and Big"), std::string::npos) << faults[4];
}

TEST_F(LayoutCheck, ALayoutExceptionLetsThroughThatFaultAtItsShapeOnly) {
  Tappable(root(), "A", {100, 100, 200, 100});
  Tappable(root(), "B", {250, 100, 200, 100});
  Tappable(root(), "C", {1850, 500, 200, 100});
  EXPECT_EQ(Faults({{"960x540", "B", "A", "known"}, {"", "C", "", "known"}}), std::vector<std::string>{});
  EXPECT_EQ(Faults({{"1024x768", "A", "B", "another shape"}, {"", "C", "", "known"}}).size(), 1u);
  EXPECT_EQ(Faults({{"", "A", "C", "another pair"}, {"", "C", "", "known"}}).size(), 1u);
}

TEST_F(LayoutCheck, FingerCheckMeasuresInTheDisplaysDp) {
  EXPECT_FLOAT_EQ(app.engine().UnitsPerDp(), 2.0f);
  struct Case {
    const char* what;
    std::vector<Rect> controls;  // named C0, C1, ...
    std::vector<std::string> faults;  // the start of each fault, in order
  };
  const std::vector<Case> cases = {
      {"48 dp on both sides", {{100, 100, 96, 96}}, {}},
      {"a side under 48 dp", {{100, 100, 95, 300}}, {"C0 at (100, 100) - (195, 400) is 47.5 x 150 dp, under 48 dp"}},
      {"8 dp apart side by side", {{100, 100, 100, 100}, {216, 100, 100, 100}}, {}},
      {"5 dp apart", {{100, 100, 100, 100}, {210, 100, 100, 100}}, {"C0 at (100, 100) - (200, 200) and C1 at (210, 100) - (310, 200) are 5 dp apart"}},
      {"edge to edge", {{100, 100, 100, 100}, {100, 200, 100, 100}}, {"C0 at (100, 100) - (200, 200) and C1 at (100, 200) - (200, 300) are 0 dp apart"}},
      // Corners 12 units apart both ways are 8.5 dp apart; 10 both ways, 7.1 dp.
      {"diagonal, far enough", {{100, 100, 100, 100}, {212, 212, 100, 100}}, {}},
      {"diagonal, too near", {{100, 100, 100, 100}, {210, 210, 100, 100}}, {"C0 at (100, 100) - (200, 200) and C1 at (210, 210) - (310, 310) are 7.07"}},
      {"one wholly within another is no neighbour", {{100, 100, 400, 400}, {110, 110, 100, 100}}, {}},
      {"an overlap is the layout check's", {{100, 100, 100, 100}, {150, 150, 100, 100}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (auto& child : root()->children()) child->SetActive(false);
    for (size_t i = 0; i < c.controls.size(); ++i) Tappable(root(), "C" + std::to_string(i), c.controls[i]);
    const std::vector<std::string> faults = FingerFaults();
    ASSERT_EQ(faults.size(), c.faults.size()) << ::testing::PrintToString(faults);
    for (size_t i = 0; i < faults.size(); ++i) EXPECT_NE(faults[i].find(c.faults[i]), std::string::npos) << faults[i];
  }
}

// A row that scrolls sideways brings a card cut at its side into view, never one cut at its bottom.
TEST_F(LayoutCheck, FingerCheckReportsAControlCutWhereItsViewCannotScroll) {
  Element* view = Panel(root(), "Row", {100, 100, 1000, 400});
  view->AddComponent<Mask>();
  Element* content = view->CreateChild("Content");
  content->Stretch();
  auto* scroll = view->AddComponent<ScrollView>();
  scroll->content = content;
  scroll->horizontal = true;
  scroll->vertical = false;
  Tappable(content, "AtTheSide", {900, 200, 200, 100});
  EXPECT_EQ(FingerFaults(), std::vector<std::string>{});
  Tappable(content, "HangingBelow", {300, -50, 200, 100});
  const std::vector<std::string> faults = FingerFaults();
  ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
  EXPECT_NE(faults[0].find("HangingBelow at (400, 50) - (600, 150) is cut to (400, 100) - (600, 150) by a clip that cannot scroll it"),
            std::string::npos)
      << faults[0];
}

TEST_F(LayoutCheck, FingerCheckLeavesAlonePartsOfACardAndWhatTakesNoTap) {
  Element* card = Panel(root(), "Card", {100, 100, 400, 400});
  card->AddComponent<DragHandler>();
  Tappable(card, "EdgeButton", {0, 0, 100, 100});  // on the card's own edge: part of it
  Tappable(root(), "Locked", {520, 100, 20, 20})->SetInteractable(false);
  EXPECT_EQ(FingerFaults(), std::vector<std::string>{});
  Tappable(root(), "Tiny", {600, 100, 40, 40});
  Tappable(root(), "Near", {650, 100, 100, 100});
  EXPECT_EQ(FingerFaults().size(), 2u);
  EXPECT_EQ(FingerFaults({{"960x540", "Tiny", "", "known"}, {"", "Near", "Tiny", "known"}}), std::vector<std::string>{});
  EXPECT_EQ(FingerFaults({{"", "*", "", "not yet sized"}}), std::vector<std::string>{});
  EXPECT_EQ(FingerFaults({{"1024x768", "*", "", "another shape"}}).size(), 2u);
}

}  // namespace
