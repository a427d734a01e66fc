// The main menu: its intro on the fixed clock, its buttons, the open-story reset, the back key
// and the re-entry of the screen group.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/MainMenuTemplate.h"
#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Graphic.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "library/AssetBrowser.h"
#include "library/CharacterSelect.h"
#include "shell/ConfirmMenu.h"
#include "shell/MainMenu.h"
#include "shell/MenuManager.h"
#include "support/AppTest.h"

using data::DataManager;
using shell::MainMenu;
using testing_support::AppTest;
using testing_support::HeadlessApp;

namespace {

// A full screen standing in for the screens the menu leads to.
struct Area : shell::SimpleMenu<Area> {
  static constexpr const char* TYPE_NAME = "Area";
};

// Gives a prefab whose builder makes a fresh tree each time it runs and hands it over as a
// unique_ptr. Tests put it in one of the manager's template fields, after which Area::Show() can
// open it.
engine::Prefab AreaTemplate() {
  return engine::Prefab::Of<Area>([] {
    auto root = std::make_unique<engine::Element>("Area");
    root->Stretch();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<Area>();
    return root;
  });
}

// Tests here either use the menu the base fixture has already brought up or replace it through
// RebuildWith when they need their own routes.
class ShellMainMenu : public AppTest {
 protected:
  // Read afresh on each call, because a rebuild or a screen group load replaces the instance. A
  // pointer kept across either would dangle.
  MainMenu* menu() { return MainMenu::Instance; }
  // Longer than the whole intro: the first delay, three staggers and one slide. Taps made after it
  // meet buttons that are at rest.
  void WaitForIntro() { StepSeconds(1); }
  // Builds the screens again with the real main menu on `routes` and the stand-in area screen
  // in the template field `area` (as loading the screen group does).
  void RebuildWith(const MainMenu::Routes& routes, engine::Prefab shell::MenuManager::*area) {
    // The old manager goes first, so that two sets of screens never stand side by side under the
    // root.
    Manager()->element()->Destroy();
    shell::MenuManager::Create(app().root(), [&](shell::MenuManager& m) {
      m.MainMenuTemplate = content::MainMenuTemplate(routes);
      m.*area = AreaTemplate();
    });
    Step();
  }
};

// The order matters: the tests use these names by index beside Buttons() and TargetPositions(),
// left to right.
const char* const BUTTONS[] = {"NewStoryButton", "CharactersButton", "BackgroundsButton", "StoriesButton"};

TEST_F(ShellMainMenu, ButtonsSlideInOneAfterAnother) {
  ASSERT_NE(menu(), nullptr);
  const auto& buttons = menu()->Buttons();
  ASSERT_EQ(buttons.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(buttons[i]->name, BUTTONS[i]);
  const auto targets = menu()->TargetPositions();
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_LT(targets[0].x, targets[3].x);

  // Sample every frame from the first one after creation (the fixture stepped frame 1).
  const int firstFrame = int(app().engine().FrameCount());
  // -1 stands for "not seen yet", and 1e9 is above any position on the canvas, so the first sample
  // after leaving replaces it.
  std::vector<int> leaves(4, -1), lands(4, -1);
  std::vector<float> lowest(4, 1e9f);
  // Positions are read before Step(), so what is noted under `frame` is the state which that frame
  // left behind.
  for (int frame = firstFrame; frame < firstFrame + 60; ++frame) {
    for (size_t i = 0; i < 4; ++i) {
      const engine::Vec2 p = buttons[i]->anchoredPosition;
      EXPECT_FLOAT_EQ(p.y, targets[i].y);
      // An exact comparison is enough: the button rests on its start value until the tween first
      // writes to it, and that first write is what counts as leaving.
      if (leaves[i] < 0 && p.x != targets[i].x + MainMenu::INTRO_OFFSET) leaves[i] = frame;
      if (leaves[i] >= 0) lowest[i] = std::min(lowest[i], p.x);
      // The overshoot carries the button across its target before it settles. The narrow tolerance
      // keeps such a pass from counting as the landing unless a sample falls within 0.001 of the
      // target.
      if (leaves[i] >= 0 && lands[i] < 0 && std::fabs(p.x - targets[i].x) < 1e-3f) lands[i] = frame;
    }
    Step();
  }
  // Rounded, not cut off: at 60 frames a second, 0.1 s over the step could come out as 5.9999,
  // which a plain cast would turn into 5 frames instead of 6.
  const int perTenth = int(std::lround(MainMenu::INTRO_STAGGER / HeadlessApp::DT));
  const int slide = int(std::lround(MainMenu::INTRO_SLIDE / HeadlessApp::DT));
  // The first one moves once 0.05 s have passed.
  EXPECT_NEAR(leaves[0] * HeadlessApp::DT, MainMenu::INTRO_DELAY, HeadlessApp::DT + 1e-4);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(BUTTONS[i]);
    if (i > 0) {
      EXPECT_EQ(leaves[i] - leaves[i - 1], perTenth);
    }
    // With a slide of 18 frames, a button that first moves in frame 4 lands in frame 21: frames 4
    // to 21 are 18 frames, but the difference is 17.
    EXPECT_EQ(lands[i] - leaves[i], slide - 1);   // 0.3 s of tween, its first frame included
    EXPECT_LT(lowest[i], targets[i].x - 1);       // overshoots, then settles
    EXPECT_FLOAT_EQ(buttons[i]->anchoredPosition.x, targets[i].x);
  }
  EXPECT_EQ(menu()->RunningRoutineCount(), 0);
}

// There is no wait here on purpose: only the fixture's first frame has run, so the intro's delay
// still holds every button at its start.
TEST_F(ShellMainMenu, ButtonsStartOffTheRightEdge) {
  for (size_t i = 0; i < menu()->Buttons().size(); ++i)
    EXPECT_FLOAT_EQ(menu()->Buttons()[i]->anchoredPosition.x, menu()->TargetPositions()[i].x + MainMenu::INTRO_OFFSET);
  engine::Element* last = menu()->Buttons().back().get();
  EXPECT_GT(last->WorldRect().xMin(), 1920 - 200);  // the last one is (almost) out of sight
}

TEST_F(ShellMainMenu, NewStoryMakesAnUnsavedStoryAndOpensTheCharacterChoice) {
  WaitForIntro();
  // Counted before the tap, so that the checks below can tell that a new story is only opened and
  // not entered in the table.
  const size_t stories = DataManager::storyTable.size();
  Tap("NewStoryButton");
  Step();
  ASSERT_NE(DataManager::OpenStory, nullptr);
  EXPECT_EQ(DataManager::OpenStory->name, "New Story");
  EXPECT_FALSE(DataManager::OpenStory->guid.IsEmpty());
  EXPECT_TRUE(DataManager::OpenStory->scenes.empty());
  EXPECT_TRUE(DataManager::OpenStory->characters.empty());
  EXPECT_EQ(DataManager::storyTable.size(), stories);
  // The cast's choice of a first character is open on top of the cast.
  ASSERT_NE(library::CharacterSelect::Instance, nullptr);
  EXPECT_TRUE(library::CharacterSelect::Instance->InitialSelect());
  ASSERT_NE(library::AssetBrowser::Instance, nullptr);
  EXPECT_EQ(TopScreen(), library::AssetBrowser::Instance);
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
  BackKey();
  Step();
  EXPECT_EQ(TopScreen(), library::CharacterSelect::Instance);

  // Leaving by the back key drops the story; a second tap makes another one.
  const auto first = DataManager::OpenStory;
  BackKey();
  Step();
  EXPECT_EQ(TopScreen(), menu());
  Tap("NewStoryButton");
  // `first` still shares ownership of the dropped story, so the new one cannot be given the same
  // address and pass for it.
  EXPECT_NE(DataManager::OpenStory, first);
  EXPECT_EQ(DataManager::storyTable.size(), stories);
}

TEST_F(ShellMainMenu, EachButtonOpensItsArea) {
  WaitForIntro();
  struct Case {
    const char* button;
    const char* screen;
    const char* header;
  };
  // The two libraries share one screen type, so only the header text tells them apart.
  const Case cases[] = {{"CharactersButton", "AssetBrowser", "Character Library"},
                        {"BackgroundsButton", "AssetBrowser", "Background Library"},
                        {"StoriesButton", "StoryBrowser", "My Stories"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Tap(c.button);
    Step();
    // The menu and one screen above it. A screen left over from an earlier case would make this 3.
    ASSERT_EQ(StackSize(), 2);
    EXPECT_EQ(TopScreen()->TypeName(), c.screen);
    EXPECT_EQ(FindComponent<engine::Text>("HeaderText")->text, c.header);
    BackKey();
    Step();
    EXPECT_EQ(TopScreen(), menu());
  }
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

TEST_F(ShellMainMenu, EachButtonFollowsTheRouteItsTemplateGave) {
  struct Case {
    const char* button;
    // Pointers to members let one table say which template field and which route each case fills
    // in.
    engine::Prefab shell::MenuManager::*field;
    std::function<void()> MainMenu::Routes::*route;
  };
  const Case cases[] = {
      {"NewStoryButton", &shell::MenuManager::CharacterSelectTemplate, &MainMenu::Routes::newStory},
      {"CharactersButton", &shell::MenuManager::AssetBrowseMenuTemplate, &MainMenu::Routes::characterLibrary},
      {"BackgroundsButton", &shell::MenuManager::AssetBrowseMenuTemplate, &MainMenu::Routes::backgroundLibrary},
      {"StoriesButton", &shell::MenuManager::StoryBrowseTemplate, &MainMenu::Routes::storyBrowser},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    MainMenu::Routes routes;
    routes.*c.route = [] { Area::Show(); };
    RebuildWith(routes, c.field);
    WaitForIntro();
    for (const char* other : BUTTONS) {
      // Made a std::string so that the text is compared and not the two pointers.
      if (std::string(other) == c.button) continue;
      // Calling an empty std::function throws, so a tap that simply stays on the menu shows that
      // unset routes are passed over.
      Tap(other);
      EXPECT_EQ(TopScreen(), menu()) << other;  // the other routes are empty
    }
    Tap(c.button);
    Step();
    EXPECT_EQ(TopScreen(), Area::Instance);
    EXPECT_FALSE(menu()->element()->activeSelf());
    // Closed before the next case tears down the manager, so that each case starts without an
    // Area.
    Area::Hide();
    Step();
  }
}

TEST_F(ShellMainMenu, ReturningToTheMenuClearsTheOpenStoryAndScene) {
  Manager()->StoryBrowseTemplate = AreaTemplate();
  Area::Show();
  // Set only after the screen has opened, so that it is the return to the menu, not the leaving of
  // it, that has to clear them. The checks follow Hide() without a Step(), so the clearing must
  // happen within that call.
  DataManager::OpenStory = std::make_shared<data::StoryData>();
  DataManager::OpenScene = std::make_shared<data::SceneData>();
  Step();
  Area::Hide();
  EXPECT_EQ(DataManager::OpenStory, nullptr);
  EXPECT_EQ(DataManager::OpenScene, nullptr);

  // A dialog over the menu is not a return to it.
  DataManager::OpenStory = std::make_shared<data::StoryData>();
  shell::ConfirmMenu::Show("Are you sure you want to delete this story?", "Yes", "Cancel", [] {});
  Step();
  BackKey();
  EXPECT_NE(DataManager::OpenStory, nullptr);
}

TEST_F(ShellMainMenu, IntroRunsOnlyWhenCreated) {
  WaitForIntro();
  Manager()->StoryBrowseTemplate = AreaTemplate();
  Area::Show();
  Step();
  Area::Hide();
  Step();
  // An intro started again by the return would still be running here, one frame later.
  EXPECT_EQ(menu()->RunningRoutineCount(), 0);
  for (size_t i = 0; i < menu()->Buttons().size(); ++i)
    EXPECT_EQ(menu()->Buttons()[i]->anchoredPosition, menu()->TargetPositions()[i]);
}

TEST_F(ShellMainMenu, IntroCutShortByAScreenLeavesNoButtonOffScreen) {
  MainMenu::Routes routes;
  routes.newStory = [] { Area::Show(); };
  RebuildWith(routes, &shell::MenuManager::CharacterSelectTemplate);
  StepSeconds(0.15);  // the first button has arrived, the last two have not started
  // Opening a full screen deactivates the menu in the middle of its intro. The routines end there
  // and do not resume, so the buttons still under way must be put on their targets or they would
  // stay off screen.
  Tap("NewStoryButton");
  ASSERT_EQ(TopScreen(), Area::Instance);
  EXPECT_EQ(menu()->RunningRoutineCount(), 0);
  BackKey();
  StepSeconds(1);
  EXPECT_EQ(TopScreen(), menu());
  for (size_t i = 0; i < menu()->Buttons().size(); ++i) {
    SCOPED_TRACE(BUTTONS[i]);
    EXPECT_EQ(menu()->Buttons()[i]->anchoredPosition, menu()->TargetPositions()[i]);
  }
}

TEST_F(ShellMainMenu, BackKeyQuitsOnlyOnTheMainMenu) {
  Manager()->StoryBrowseTemplate = AreaTemplate();
  Area::Show();
  Step();
  BackKey();  // closes the screen above the menu
  EXPECT_FALSE(engine::App::QuitRequested());
  EXPECT_EQ(TopScreen(), menu());
  BackKey();
  EXPECT_TRUE(engine::App::QuitRequested());
}

TEST_F(ShellMainMenu, LoadingTheScreenGroupRebuildsTheManagerOnTheMainMenu) {
  // The store must outlive the screens. The same pointer and unchanged table sizes show that the
  // load neither made a new store nor filled the tables a second time.
  DataManager* store = DataManager::Instance;
  const size_t characters = store->premadeCharacterTable.size();
  const size_t backgrounds = store->PremadeBackgrounds.size();
  const size_t textures = store->textureTable.size();
  // A Ref turns false once its object is destroyed, so it can be asked after the load, when a raw
  // pointer would dangle.
  engine::Ref<shell::MenuManager> oldManager = Manager();
  engine::Ref<MainMenu> oldMenu = menu();
  // Left open so that the load has a dialog to clear away as well as the menu.
  shell::ConfirmMenu::Show("Are you sure you want to delete this story?", "Yes", "Cancel", [] {});
  Step();

  DataManager::OpenStory = std::make_shared<data::StoryData>();
  DataManager::OpenScene = std::make_shared<data::SceneData>();
  engine::App::LoadScreenGroup(DataManager::SCENE_MAIN_MENU);
  Step();
  EXPECT_EQ(DataManager::OpenStory, nullptr);  // the new menu's first showing clears them too
  EXPECT_EQ(DataManager::OpenScene, nullptr);
  EXPECT_FALSE(oldManager);
  EXPECT_FALSE(oldMenu);
  ASSERT_NE(Manager(), nullptr);
  ASSERT_NE(menu(), nullptr);
  EXPECT_EQ(StackSize(), 1);
  EXPECT_EQ(TopScreen(), menu());
  EXPECT_EQ(shell::ConfirmMenu::Instance, nullptr);
  EXPECT_TRUE(menu()->element()->activeInHierarchy());
  EXPECT_EQ(DataManager::Instance, store);
  EXPECT_EQ(store->premadeCharacterTable.size(), characters);
  EXPECT_EQ(store->PremadeBackgrounds.size(), backgrounds);
  EXPECT_EQ(store->textureTable.size(), textures);
  // One child means that the old manager's tree is gone and not merely hidden beside the new one.
  EXPECT_EQ(app().root()->childCount(), 1);

  // The new menu works: its intro plays again and its back key still quits.
  EXPECT_GT(menu()->RunningRoutineCount(), 0);
  WaitForIntro();
  BackKey();
  EXPECT_TRUE(engine::App::QuitRequested());
}

TEST_F(ShellMainMenu, GoingToAnotherGroupAndBackReentersTheMenu) {
  DataManager::Instance->GotoScene(DataManager::SCENE_STORY_BROWSE);
  Step();
  EXPECT_EQ(TopScreen(), menu());
  DataManager::Instance->GoBack();
  Step();
  EXPECT_EQ(TopScreen(), menu());
  // A single entry shows that going back returned to the earlier group and did not add the main
  // menu a second time.
  EXPECT_EQ(DataManager::sceneStack, std::vector<std::string>{DataManager::SCENE_MAIN_MENU});
  EXPECT_EQ(app().root()->childCount(), 1);
}

}  // namespace
