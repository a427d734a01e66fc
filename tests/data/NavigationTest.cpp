// Screen-group history and the open-document hand-over.
#include <gtest/gtest.h>

#include "data/DataTestContent.h"

using namespace data;
using namespace testing_data;
using engine::LogLevel;

// Follows DataManager's history of screen groups through its Goto, GoBack and PopScene calls. The
// fixture swaps the engine's loader for one that only records the requested name, so loads gives
// the order of requests, while the static DataManager::sceneStack, newest group last, shows what
// is remembered. The last test also reads the static fields that carry a document to the next
// screen.
class NavigationTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    engine::App::SetScreenGroupLoader([this](const std::string& name) { loads.push_back(name); });
  }
  // The loader captures this, so it is removed before the fixture goes. The active group is reset
  // because tests that set none expect MainMenu at the bottom of the history.
  void TearDown() override {
    engine::App::SetScreenGroupLoader(nullptr);
    engine::App::SetActiveScreenGroup("MainMenu");
    StoreTest::TearDown();
  }
  std::vector<std::string> loads;
};

TEST_F(NavigationTest, HistoryStartsWithTheActiveGroup) {
  // Set before Create(), which takes the group active at that moment as the first history entry.
  engine::App::SetActiveScreenGroup("Start");
  DataManager& dm = Create();
  EXPECT_EQ(DataManager::sceneStack, std::vector<std::string>{"Start"});
  engine::LogCapture log;
  dm.GoBack();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Can't go back anymore!"));
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(DataManager::sceneStack.size(), 1u);
}

TEST_F(NavigationTest, GotoThenBackRestoresTheHistory) {
  DataManager& dm = Create();
  engine::LogCapture log;
  dm.GotoScene("StoryBrowse");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "scenes: StoryBrowse MainMenu "));
  dm.GoBack();
  // Going back drops StoryBrowse and requests the group beneath it, which makes two loads in all.
  EXPECT_EQ(loads, (std::vector<std::string>{"StoryBrowse", "MainMenu"}));
  EXPECT_EQ(DataManager::sceneStack, std::vector<std::string>{"MainMenu"});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "scenes: MainMenu "));
}

TEST_F(NavigationTest, AfterPopSceneGoBackLoadsTheNewTopWithoutPopping) {
  DataManager& dm = Create();
  dm.GotoScene("A");
  dm.GotoScene("B");
  dm.PopScene();  // B is still the active group, but no longer on the stack
  // The top, A, is not the active group, so it is loaded as it stands; popping first would have
  // led to MainMenu.
  dm.GoBack();
  EXPECT_EQ(loads.back(), "A");
  EXPECT_EQ(DataManager::sceneStack, (std::vector<std::string>{"MainMenu", "A"}));
  dm.ClearSceneStack();
  EXPECT_TRUE(DataManager::sceneStack.empty());
  dm.PopScene();  // harmless on an empty history
}

TEST_F(NavigationTest, GotoOperationsSetTheOpenDocumentState) {
  DataManager& dm = Create();
  EXPECT_FALSE(DataManager::OpenStory);
  EXPECT_FALSE(DataManager::OpenScene);
  EXPECT_TRUE(DataManager::OpenFile.IsEmpty());
  EXPECT_EQ(DataManager::CharacterIndex, 0);
  EXPECT_EQ(DataManager::OpenFileType, FileType::Character);
  EXPECT_FALSE(DataManager::InitialSelection);

  dm.GotoBackgroundBrowse();
  EXPECT_EQ(DataManager::OpenFileType, FileType::Background);
  dm.GotoCharacterBrowse();
  EXPECT_EQ(DataManager::OpenFileType, FileType::Character);
  dm.GotoStoryBrowse();
  dm.GotoNewStory();
  ASSERT_TRUE(DataManager::OpenStory);
  EXPECT_EQ(DataManager::OpenStory->name, "New Story");
  EXPECT_FALSE(DataManager::OpenStory->guid.IsEmpty());
  EXPECT_TRUE(DataManager::OpenStory->scenes.empty());
  EXPECT_TRUE(DataManager::OpenStory->characters.empty());
  EXPECT_TRUE(DataManager::InitialSelection);
  EXPECT_TRUE(DataManager::storyTable.empty());  // not registered until saved
  dm.GotoStoryEditor();
  EXPECT_FALSE(DataManager::InitialSelection);
  // Both asset browsers load the same group, and OpenFileType tells them apart.
  EXPECT_EQ(loads, (std::vector<std::string>{DataManager::SCENE_ASSET_BROWSE, DataManager::SCENE_ASSET_BROWSE,
                                             DataManager::SCENE_STORY_BROWSE, DataManager::SCENE_CHARACTER_SELECT,
                                             DataManager::SCENE_STORY_EDITOR}));
  // MainMenu plus five moves: the second asset browser is pushed although the same group is
  // already on top.
  EXPECT_EQ(DataManager::sceneStack.size(), 6u);
}
