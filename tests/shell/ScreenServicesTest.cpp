// What the engine gives every screen: the back key goes to an open text edit first, the
// going-away event reaches a screen that listens while the app is being closed, and the
// class-wide state resets in one call.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "shell/MainMenu.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"
#include "support/AppTest.h"

namespace {

// A screen with a name field that saves the name when its edit ends and when the app goes away.
class NameScreen : public shell::SimpleMenu<NameScreen> {
 public:
  static constexpr const char* TYPE_NAME = "NameScreen";
  std::vector<std::string> saved;
  engine::Ref<engine::TextInput> field;

  void OnEnable() override {
    m_away = engine::App::GoingAway().Subscribe([this] { saved.push_back("away:" + field->text()); });
  }
  void OnDisable() override { m_away.Reset(); }

 private:
  engine::Subscription m_away;
};

engine::Prefab NameScreenTemplate() {
  return engine::Prefab::Of<NameScreen>([] {
    auto root = std::make_unique<engine::Element>("NameScreen");
    root->Stretch();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::Image>();
    auto* screen = root->AddComponent<NameScreen>();
    engine::Element* box = root->CreateChild("NameField");
    box->sizeDelta = {800, 140};
    box->AddComponent<engine::Image>();
    auto* field = box->AddComponent<engine::TextInput>();
    field->textComponent = box->CreateChild("Text")->AddComponent<engine::Text>();
    field->characterLimit = 20;
    field->onEndEdit.AddListener([screen](const std::string& name) { screen->saved.push_back(name); });
    screen->field = field;
    return root;
  });
}

class ScreenServices : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Manager()->StoryBrowseTemplate = NameScreenTemplate();
    NameScreen::Show();
    Step();
  }
  NameScreen* screen() const { return NameScreen::Instance; }
};

TEST_F(ScreenServices, BackKeyEndsTheEditFirstAndTheScreenStays) {
  Tap("NameField");
  ASSERT_TRUE(screen()->field->isFocused());
  app().engine().input().TypeText("Mo");
  Step();
  BackKey();
  EXPECT_FALSE(screen()->field->isFocused());
  EXPECT_EQ(screen()->field->text(), "Mo");
  EXPECT_EQ(screen()->saved, std::vector<std::string>{"Mo"});
  EXPECT_EQ(TopScreen(), screen());

  // Without an edit open the key reaches the screen stack.
  BackKey();
  EXPECT_NE(TopScreen(), NameScreen::Instance);
  EXPECT_FALSE(engine::App::QuitRequested());
}

TEST_F(ScreenServices, ClosingTheWindowReachesTheScreenThatListens) {
  screen()->field->SetTextWithoutNotify("Pip");
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(app().engine().HandleEvent(quit));  // the loop stops after it
  EXPECT_EQ(screen()->saved, std::vector<std::string>{"away:Pip"});

  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;
  EXPECT_TRUE(app().engine().HandleEvent(background));  // the app lives on in the background
  EXPECT_EQ(screen()->saved.size(), 2u);

  // A closed screen no longer listens.
  engine::Ref<NameScreen> closed = screen();
  NameScreen::Hide();
  Step();
  EXPECT_FALSE(closed);
  SDL_Event terminating{};
  terminating.type = SDL_APP_TERMINATING;
  EXPECT_FALSE(app().engine().HandleEvent(terminating));
  EXPECT_EQ(engine::App::GoingAway().ListenerCount(), 0);
}

// What one test leaves class-wide, the next must not find.
TEST_F(ScreenServices, ResetAppStateReturnsClassWideStateToTheStart) {
  data::DataManager::OpenStory = std::make_shared<data::StoryData>();
  data::DataManager::InitialSelection = true;
  engine::App::Quit();
  engine::App::SetActiveScreenGroup(data::DataManager::SCENE_STORY_BROWSE);
  ASSERT_NE(NameScreen::Instance, nullptr);
  engine::ResetAppState();
  EXPECT_EQ(data::DataManager::Instance, nullptr);
  EXPECT_EQ(data::DataManager::OpenStory, nullptr);
  EXPECT_FALSE(data::DataManager::InitialSelection);
  EXPECT_TRUE(data::DataManager::sceneStack.empty());
  EXPECT_FALSE(engine::App::QuitRequested());
  EXPECT_EQ(engine::App::ActiveScreenGroup(), data::DataManager::SCENE_MAIN_MENU);
  EXPECT_EQ(NameScreen::Instance, nullptr);
  EXPECT_EQ(shell::MainMenu::Instance, nullptr);
  EXPECT_EQ(shell::MenuManager::Instance, nullptr);
  EXPECT_EQ(engine::App::GoingAway().ListenerCount(), 0);
}

}  // namespace
