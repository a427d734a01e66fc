// Screenshots of the main menu and the dialogs at 16:9, 4:3 and a long phone's 19.5:9, for
// looking at. They also check that the screens stay inside the canvas at every shape.
#include <gtest/gtest.h>

#include <string>

#include "content/AppContent.h"
#include "content/MainMenuTemplate.h"
#include "content/Theme.h"
#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Math.h"
#include "shell/ColorSelectMenu.h"
#include "shell/ConfirmMenu.h"
#include "shell/MainMenu.h"
#include "shell/MessageMenu.h"
#include "support/AppTest.h"

using testing_support::AppTest;

namespace {

// Runs each test once per window size. The size comes as a Vec2 of floats, hence the casts to int
// wherever it becomes a window size or part of a name.
class ShellLook : public AppTest, public ::testing::WithParamInterface<engine::Vec2> {
 protected:
  engine::EngineOptions Options() const override {
    return testing_support::WindowOptions(int(GetParam().x), int(GetParam().y));
  }
  // Gives for example "shell_main_menu_1920x1080.png". The size in the name keeps the shots of the
  // different shapes from overwriting each other.
  std::string Name(const std::string& what) const {
    return "shell_" + what + "_" + std::to_string(int(GetParam().x)) + "x" + std::to_string(int(GetParam().y)) + ".png";
  }
  // Compares in canvas units, so the limit is CanvasSize() and not the window size in GetParam().
  // Touching an edge still counts as inside, which lets an element span the whole canvas.
  bool InsideCanvas(const engine::Element* e) {
    const engine::Rect r = e->WorldRect();
    const engine::Vec2 canvas = app().engine().CanvasSize();
    return r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= canvas.x && r.yMax() <= canvas.y;
  }
};

TEST_P(ShellLook, MainMenuAfterItsIntro) {
  StepSeconds(1);
  for (auto& button : shell::MainMenu::Instance->Buttons()) EXPECT_TRUE(InsideCanvas(button.get())) << button->name;
  EXPECT_TRUE(InsideCanvas(Find("TitleText")));
  Shot(Name("main_menu"));
}

// Takes its shot a quarter of a second in, where the test above waits a full second. It checks no
// bounds.
TEST_P(ShellLook, MainMenuDuringItsIntro) {
  StepSeconds(0.25);
  Shot(Name("main_menu_intro"));
}

TEST_P(ShellLook, Dialogs) {
  StepSeconds(1);
  shell::ConfirmMenu::Show("Are you sure you want to delete this character?", "Yes", "Cancel", [] {});
  StepSeconds(0.5);
  EXPECT_TRUE(InsideCanvas(Find("Box")));
  Shot(Name("confirm"));
  // Each dialog has an element named "Box", so one is closed before the next opens. Otherwise
  // Find("Box") could return the wrong one.
  BackKey();

  shell::MessageMenu::Show("Cannot delete a backgground that is used in a story", "OK");
  StepSeconds(0.5);
  EXPECT_TRUE(InsideCanvas(Find("Box")));
  Shot(Name("message"));
  BackKey();

  shell::ColorSelectMenu::Show();
  StepSeconds(0.5);
  EXPECT_TRUE(InsideCanvas(Find("Box")));
  Tap("Swatch4");
  StepSeconds(0.2);
  Shot(Name("color_select"));
}

// The last size is the long phone: 2340 / 1080 is 19.5 / 9. The lambda names the cases, such as
// "1920x1080"; GoogleTest accepts only letters, digits and underscores there, and each name must
// be unique.
INSTANTIATE_TEST_SUITE_P(ShellWindows, ShellLook, ::testing::Values(engine::Vec2{1920, 1080}, engine::Vec2{1024, 768}, engine::Vec2{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

// The window's first frame, drawn before the library loads: the main menu's sky and its title,
// where the menu then puts its own. Its own app: AppTest's engine draws no frames.
class FirstFrame : public ::testing::TestWithParam<engine::Vec2> {
 protected:
  // Looks at the root itself before searching below it. Null means no such element, which the end
  // of the test relies on.
  static engine::Element* Named(engine::Element* root, const std::string& name) {
    return root->name == name ? root : root->FindDeep(name);
  }
  // StartApp() fills class-wide state such as DataManager::Instance, so it is reset on both sides
  // of the test. The window is local to the test body and is gone before TearDown() runs.
  void SetUp() override { engine::ResetAppState(); }
  void TearDown() override { engine::ResetAppState(); }
};

TEST_P(FirstFrame, ShowsTheSkyAndTheTitleBeforeTheLibraryLoads) {
  const int w = int(GetParam().x), h = int(GetParam().y);
  engine::EngineOptions options = testing_support::WindowOptions(w, h);
  // Turns drawing on; without drawn frames the count below would have nothing to show.
  options.drawChangedFrames = true;
  testing_support::HeadlessApp window(options);
  // Must come before StartApp(), which draws the frame in question.
  window.engine().SetClearColors(content::Theme::MARGIN, content::Theme::BACKDROP);
  const uint64_t drawn = window.engine().FramesDrawn();
  content::StartApp();
  EXPECT_EQ(window.engine().FramesDrawn(), drawn + 1);  // in StartApp, before any frame ticked
  ASSERT_NE(data::DataManager::Instance, nullptr);
  engine::Element* first = Named(window.root(), "FirstFrame");
  ASSERT_NE(first, nullptr);
  engine::Element* menuTitle = Named(shell::MainMenu::Instance->element(), "TitleText");
  ASSERT_NE(menuTitle, nullptr);
  // Equal rectangles mean the title does not jump when the menu takes over from the first frame.
  EXPECT_EQ(Named(first, "TitleText")->WorldRect(), menuTitle->WorldRect());
  // Alone, as the window showed it.
  shell::MainMenu::Instance->element()->SetActive(false);
  const std::string name = "shell_first_frame_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
  EXPECT_TRUE(window.Screenshot(testing_support::ShotPath(name)));
  shell::MainMenu::Instance->element()->SetActive(true);
  // One ordinary frame is enough to remove the first frame's element.
  window.Step();
  EXPECT_EQ(Named(window.root(), "FirstFrame"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShellWindows, FirstFrame, ::testing::Values(engine::Vec2{1920, 1080}, engine::Vec2{1024, 768}, engine::Vec2{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
