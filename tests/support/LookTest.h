#pragma once
// What the look tests share: the window shapes they run at, the names of their screenshots and
// the check a wrong layout fails. Every look test runs at each shape, writes its screenshots
// and checks the screen it shows:
//
//   class MyLook : public testing_support::LookTest<MyFixture> {};
//   TEST_P(MyLook, X) { ...; Look("my_screen"); }  // checked, then shot as my_screen_<w>x<h>.png
//   INSTANTIATE_TEST_SUITE_P(Windows, MyLook, testing_support::LookShapes(), testing_support::ShapeParamName);
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Math.h"
#include "support/AppTest.h"

namespace testing_support {

// 16:9, 4:3, a long phone's 19.5:9, a phone's browser held sideways, and the same with the
// browser's bars showing, in window pixels.
inline const std::vector<engine::Vec2> LOOK_SHAPES = {{1920, 1080}, {1024, 768}, {2340, 1080}, {915, 412}, {2402, 893}};

// The real device each shape stands for, with its density in pixels per dp (a dp is 1/160 inch),
// which the look tests' engine takes as its display's.
struct LookDevice {
  engine::Vec2 shape;
  float pixelsPerDp;
  const char* device;
};
inline const std::vector<LookDevice> LOOK_DEVICES = {
    {{1920, 1080}, 2.0f, "a 10-inch 16:9 tablet at 320 dpi: 960 x 540 dp"},
    {{1024, 768}, 1.0f, "a 7.9-inch 4:3 tablet at 163 dpi: 1024 x 768 dp"},
    {{2340, 1080}, 2.75f, "a 6-inch phone at 440 dpi: 851 x 393 dp"},
    {{915, 412}, 1.0f, "a phone's browser held sideways, in CSS pixels (one a dp): 915 x 412 dp"},
    {{2402, 893}, 2.625f, "the same phone's browser with its address bar showing, at 420 dpi: 915 x 340 dp"},
};
// The density of a look shape (0 for another shape: the engine's fallback).
float LookPixelsPerDp(engine::Vec2 shape);
// A window of that shape at its device's density.
engine::EngineOptions LookOptions(engine::Vec2 shape);

// A finger's target: every tappable control at least this big on both sides, and at least the
// gap from the next tappable one.
constexpr float FINGER_DP = 48;
constexpr float FINGER_GAP_DP = 8;

inline auto LookShapes() { return ::testing::ValuesIn(LOOK_SHAPES); }
std::string ShapeName(engine::Vec2 shape);  // "1920x1080"
inline std::string ShapeParamName(const ::testing::TestParamInfo<engine::Vec2>& info) { return ShapeName(info.param); }
// "<what>_<w>x<h>.png", for ShotPath.
std::string ShotName(const std::string& what, engine::Vec2 shape);

// What the check lets through, with the reason: at `shape` ("1024x768"; empty: every shape),
// the control named `control` reaching outside the canvas (`other` empty) or overlapping the
// control named `other`.
struct LayoutException {
  std::string shape;
  std::string control;
  std::string other;
  const char* reason;
};

// Every visible control under `root` (an element that handles the pointer: button, toggle,
// slider, text field, drag handler, card, block; a scroll view is none) lies inside the canvas,
// and no two tappable ones overlap, a control and one inside it apart. Visible: active, not
// faded out, within the masks and scroll viewports above. Tappable: visible and interactable,
// neither passed through by a CanvasGroup nor wholly under a panel drawn in front of it (a
// folder behind another, what lies behind a popup's tint). `shape` is the window's, in pixels:
// it names the shape in the exceptions and the messages.
void ExpectLayoutFits(const engine::Element* root, engine::Vec2 shape, const std::vector<LayoutException>& known = {});

// What the finger check lets through, with the reason: at `shape` (empty: every shape) the control
// named `control` smaller than a finger's target (`other` empty) or too close to the control
// named `other`. A `control` of "*" stands for every control of the screen; a name ending in
// "*" for every name that begins so ("Swatch*"), one beginning in "*" for every name that
// ends so ("*Block").
struct FingerException {
  std::string shape;
  std::string control;
  std::string other;
  const char* reason;
};
// What a screen's finger check lets through wherever it is looked at, in one table, so that
// every exception stays in sight. Keyed by the screen's element name (the top screen's, in Look).
struct ScreenFingerException {
  std::string screen;
  FingerException exception;
};
extern const std::vector<ScreenFingerException> FINGER_EXCEPTIONS;

// Every tappable control under `root` (as ExpectLayoutFits has it) is at least FINGER_DP on both
// sides, whole in its view where that view cannot scroll it into sight (a row that scrolls
// sideways cuts no button at its bottom), and at least FINGER_GAP_DP from every other tappable
// one, at the engine's density. The
// gap is measured between the rectangles; a control inside another (by the tree or wholly within
// its rectangle) is no neighbour of it, and two that overlap are ExpectLayoutFits's fault. A
// surface that takes taps as a whole (a pixel grid, the stage's cells) is one control. The
// entries of FINGER_EXCEPTIONS for `root`'s name are let through with `known`.
void ExpectFingerSized(const engine::Element* root, engine::Vec2 shape, const std::vector<FingerException>& known = {});

// The element's whole rectangle lies inside the canvas (for parts that are no controls).
void ExpectInsideCanvas(const engine::Element* e, const std::string& name);

// A fixture run at every shape of LOOK_SHAPES.
template <class Base>
class LookTest : public Base, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  engine::EngineOptions Options() const override { return LookOptions(this->GetParam()); }
  std::string Name(const std::string& what) const { return ShotName(what, this->GetParam()); }
  // The top screen's layout.
  void ExpectLayoutFits(const std::vector<LayoutException>& known = {}) {
    testing_support::ExpectLayoutFits(AppTest::TopScreenElement(), this->GetParam(), known);
  }
  void ExpectFingerSized(const std::vector<FingerException>& known = {}) {
    testing_support::ExpectFingerSized(AppTest::TopScreenElement(), this->GetParam(), known);
  }
  // The top screen's layout and its controls' sizes checked, then shot.
  void Look(const std::string& what, const std::vector<LayoutException>& known = {},
            const std::vector<FingerException>& fingerKnown = {}) {
    ExpectLayoutFits(known);
    ExpectFingerSized(fingerKnown);
    this->Shot(Name(what));
  }
  // The element of that name under the top screen.
  void ExpectInsideCanvas(const std::string& name) { testing_support::ExpectInsideCanvas(AppTest::Find(name), name); }
};

}  // namespace testing_support
