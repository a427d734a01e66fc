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

// 16:9, 4:3, a long phone's 19.5:9 and a phone's browser held sideways, in window pixels.
inline const std::vector<engine::Vec2> LOOK_SHAPES = {{1920, 1080}, {1024, 768}, {2340, 1080}, {915, 412}};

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
// The element's whole rectangle lies inside the canvas (for parts that are no controls).
void ExpectInsideCanvas(const engine::Element* e, const std::string& name);

// A fixture run at every shape of LOOK_SHAPES.
template <class Base>
class LookTest : public Base, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  engine::EngineOptions Options() const override {
    return WindowOptions(int(this->GetParam().x), int(this->GetParam().y));
  }
  std::string Name(const std::string& what) const { return ShotName(what, this->GetParam()); }
  // The top screen's layout.
  void ExpectLayoutFits(const std::vector<LayoutException>& known = {}) {
    testing_support::ExpectLayoutFits(AppTest::TopScreenElement(), this->GetParam(), known);
  }
  // The top screen's layout checked, then shot.
  void Look(const std::string& what, const std::vector<LayoutException>& known = {}) {
    ExpectLayoutFits(known);
    this->Shot(Name(what));
  }
  // The element of that name under the top screen.
  void ExpectInsideCanvas(const std::string& name) { testing_support::ExpectInsideCanvas(AppTest::Find(name), name); }
};

}  // namespace testing_support
