// Screenshots of the main menu and the dialogs at every look shape, for looking at. They also
// check each screen's layout: its parts inside the canvas, no two controls overlapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
#include "library/Pictures.h"
#include "support/AppTest.h"
#include "support/LookTest.h"

using testing_support::AppTest;

namespace {

class ShellLook : public testing_support::LookTest<AppTest> {};

TEST_P(ShellLook, MainMenuAfterItsIntro) {
  StepSeconds(1);
  ExpectInsideCanvas("TitleText");
  Look("shell_main_menu");
}

// Each button slides in from beyond the right edge in turn.
const std::vector<testing_support::LayoutException> NOT_IN_YET = {
    {"", "StoriesButton", "", "the intro's last button, not set off yet"},
};

TEST_P(ShellLook, MainMenuDuringItsIntro) {
  StepSeconds(0.25);
  Look("shell_main_menu_intro", NOT_IN_YET);
}

TEST_P(ShellLook, Dialogs) {
  StepSeconds(1);
  shell::ConfirmMenu::Show("Are you sure you want to delete this character?", "Yes", "Cancel", [] {});
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("shell_confirm");
  BackKey();

  shell::MessageMenu::Show("Cannot delete a background that is used in a story", "OK");
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("shell_message");
  BackKey();

  shell::ColorSelectMenu::Show();
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Tap("Swatch4");
  StepSeconds(0.2);
  Look("shell_color_select");
}

// The dialogs with what they are about: a character that two stories use, one that many stories
// use (the row shows the first ones and how many more), a scene to delete.
TEST_P(ShellLook, DialogsWithPictures) {
  data::DataManager& store = *data::DataManager::Instance;
  StepSeconds(1);
  std::vector<data::Guid> cast = store.premadeCharacterList;
  ASSERT_GE(cast.size(), 3u);
  auto story = [&](const std::string& name, std::vector<data::Guid> characters) {
    data::StoryData s;
    s.name = name;
    s.characters = std::move(characters);
    return library::StoryCardPicture(s);
  };
  const shell::DialogPicture character = library::CharacterPicture(cast[0]);
  std::vector<shell::DialogPicture> two{character, story("The Big Day Out at the Seaside", {cast[0], cast[1]}),
                                        story("Night", {cast[2], cast[0], cast[1]})};
  shell::MessageMenu::Show("Cannot delete a character that is used in a story", "OK", two);
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("shell_message_pictures");
  BackKey();

  std::vector<shell::DialogPicture> many{character};
  for (int i = 1; i <= 7; ++i) many.push_back(story("Story " + std::to_string(i), {cast[size_t(i) % cast.size()], cast[0]}));
  shell::MessageMenu::Show("Cannot delete a character that is used in a story", "OK", many);
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("shell_message_many");
  BackKey();

  const data::BackgroundPtr bg = store.PremadeBackgrounds.at(0);
  shell::ConfirmMenu::Show("Are you sure you want to delete this scene?", "Yes", "Cancel", [] {},
                           {{data::DataManager::CreateBackgroundTexture(*bg), "Scene 2"}});
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("shell_confirm_pictures");
}

INSTANTIATE_TEST_SUITE_P(ShellWindows, ShellLook, testing_support::LookShapes(), testing_support::ShapeParamName);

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
  options.drawChangedFrames = true;
  testing_support::HeadlessApp window(options);
  window.engine().SetClearColors(content::Theme::MARGIN, content::Theme::BACKDROP);
  const uint64_t drawn = window.engine().FramesDrawn();
  content::StartApp();
  EXPECT_EQ(window.engine().FramesDrawn(), drawn + 1);  // in StartApp, before any frame ticked
  ASSERT_NE(data::DataManager::Instance, nullptr);
  engine::Element* first = Named(window.root(), "FirstFrame");
  ASSERT_NE(first, nullptr);
  engine::Element* menuTitle = Named(shell::MainMenu::Instance->element(), "TitleText");
  ASSERT_NE(menuTitle, nullptr);
  EXPECT_EQ(Named(first, "TitleText")->WorldRect(), menuTitle->WorldRect());
  testing_support::ExpectInsideCanvas(Named(first, "TitleText"), "TitleText");
  // Alone, as the window showed it.
  shell::MainMenu::Instance->element()->SetActive(false);
  EXPECT_TRUE(window.Screenshot(testing_support::ShotPath(testing_support::ShotName("shell_first_frame", GetParam()))));
  shell::MainMenu::Instance->element()->SetActive(true);
  window.Step();
  EXPECT_EQ(Named(window.root(), "FirstFrame"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(ShellWindows, FirstFrame, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
