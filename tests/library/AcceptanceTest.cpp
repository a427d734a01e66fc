// A whole story made from a fresh data folder with taps and drags only, as a child makes it:
// the cast, a scene on a built-in background with two characters placed, a program for one of
// them, a preview, the story list, playing; then a new run of the app on the same folder finds
// everything where it was, and a second story started from the list comes back to the list.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "code/CodeEditor.h"
#include "code/CommandNode.h"
#include "data/DataManager.h"
#include "engine/Text.h"
#include "library/AssetBrowser.h"
#include "library/CharacterSelect.h"
#include "library/StoryBrowser.h"
#include "library/StoryEditor.h"
#include "playback/StoryPlayer.h"
#include "shell/MainMenu.h"
#include "staging/SceneEditor.h"
#include "support/AppTest.h"
#include "library/LibraryTestData.h"

using data::CommandFunction;
using data::DataManager;
using engine::Vec2;
using testing_support::AppTest;
using namespace library_test;

namespace {

class AcceptanceTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    StepSeconds(1);  // the main menu's intro
  }
  // Taps the select button of the library card of that name.
  void Choose(const std::string& name) {
    ASSERT_NE(library::AssetBrowser::Instance, nullptr);
    shell::FileIcon* card = CardNamed(library::AssetBrowser::Instance->Cards(), name);
    ASSERT_NE(card, nullptr) << name;
    Reveal(card->element());
    Step();
    Tap(card->SelectButton()->element());
    Step();
  }
  Vec2 Cell(int x, int y) {
    engine::Element* grid = Find("Grid");
    const engine::Rect r = grid->rect();
    return grid->LocalToScreen({r.x + (float(x) + 0.5f) * r.width / 13, r.y + (float(y) + 0.5f) * r.height / 13});
  }
  Vec2 Centre(const std::string& name) { return Find(name)->WorldRect().center(); }
  // A block of `kind` dragged from the code editor's palette to below the blocks.
  void DragFromPalette(CommandFunction kind) {
    const Vec2 from = Centre("Palette" + code::CommandFunctionName(kind));
    const engine::Rect code = code::CodeEditor::Instance->CodeViewport()->WorldRect();
    app().Drag(from, {code.xMin() + 300, code.yMin() + 60}, 10);
    Step();
  }
  std::vector<code::CommandNode*> Blocks() {
    std::vector<code::CommandNode*> out;
    code::CommandNode::CollectPreOrder(code::CodeEditor::Instance->CommandHolder(), out);
    return out;
  }
  // Steps until `done` holds, at most `seconds`; false when it never did.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < int(seconds * 60); ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // A bubble on the stage holds that line.
  static bool Says(playback::StoryPlayer* player, const std::string& line) {
    for (const auto& box : player->TextBoxes())
      if (box)
        if (auto* text = box->GetComponentInChildren<engine::Text>(); text && text->text == line) return true;
    return false;
  }
  bool ShowsTheEnd() {
    auto* player = playback::StoryPlayer::Instance;
    if (!player) return false;
    auto* intro = FindElement(player->element(), "IntroText");
    return intro && intro->activeInHierarchy() && intro->GetComponent<engine::Text>()->text == "The End";
  }
  // The player counts down, shows "The End", then closes itself. (Until the countdown the
  // title may still hold the last run's "The End".)
  void WatchToTheEnd() {
    ASSERT_NE(playback::StoryPlayer::Instance, nullptr);
    EXPECT_TRUE(StepUntil([this] { return !ShowsTheEnd(); }, 3));
    EXPECT_TRUE(StepUntil([this] { return ShowsTheEnd(); }, 30));
    EXPECT_TRUE(StepUntil([] { return TopScreen() != playback::StoryPlayer::Instance; }, 5));
  }
  library::StoryEntry* ListCard(const std::string& title) {
    for (library::StoryEntry* card : library::StoryBrowser::Instance->CardsIn(library::StoryBrowser::ALL_FOLDER))
      if (card->TitleText()->text == title) return card;
    return nullptr;
  }
  void ExpectCardShowsTheCast(library::StoryEntry* card) {
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CharacterImages()[0]->texture, Store().GetCharacterFrame(Premade("Kitty"), 0));
    EXPECT_EQ(card->CharacterImages()[1]->texture, Store().GetCharacterFrame(Premade("Leo"), 0));
    EXPECT_TRUE(card->CharacterImages()[1]->element()->activeSelf());
    EXPECT_FALSE(card->CharacterImages()[2]->element()->activeSelf());
  }
  // The scene picture has the character's standing frame in cell (x, y).
  void ExpectPictureShows(const engine::Texture& picture, const data::Guid& character, int x, int y) {
    const engine::TexturePtr frame = Store().GetCharacterFrame(character, 0);
    int compared = 0;
    for (int py = 0; py < 13; ++py)
      for (int px = 0; px < 13; ++px)
        if (frame->GetPixel(px, py).a == 255) {
          EXPECT_EQ(picture.GetPixel(13 * x + px, 13 * y + py), frame->GetPixel(px, py));
          ++compared;
        }
    EXPECT_GT(compared, 20);
  }
};

// The shortest way from the main menu to a first story played with one spoken line, counted in
// what a child does: every tap and every drag (typing the line aside).
TEST_F(AcceptanceTest, AFirstStoryWithOneSpokenLineIsFewActionsAway) {
  const int before = app().Presses();
  Tap("NewStoryButton");  // opens on the choice of a first character
  Step();
  Choose("Kitty");
  Tap("FinishedButton");
  Step();
  Tap("NewSceneCard");  // opens on the background choice
  Step();
  Choose("Sunny Meadow");
  ASSERT_EQ(TopScreen(), staging::SceneEditor::Instance);
  // Every drag of the walk has its tap: Kitty picked, then her cell; the Say block added by a tap.
  Tap("Slot0");
  Tap(Cell(3, 2).x, Cell(3, 2).y);
  Step();
  ASSERT_NE(staging::SceneEditor::Instance->TokenOf(Premade("Kitty")), nullptr);
  Tap("CodeButton0");
  Step();
  ASSERT_NE(code::CodeEditor::Instance, nullptr);
  Tap("Palette" + code::CommandFunctionName(CommandFunction::Say));
  StepSeconds(0.5);
  ASSERT_EQ(Blocks().size(), 1u);
  Tap(Blocks()[0]->RectTransform());
  Step();
  app().engine().input().TypeText("Hi");  // the empty line's field is ready to type
  Step();
  Tap("CheckButton");
  Step();
  Tap("BackButton");
  Step();
  Tap("PlayButton");
  Step();
  auto* player = playback::StoryPlayer::Instance;
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(StepUntil([player] { return Says(player, "Hi"); }, 10));
  const int actions = app().Presses() - before;
  RecordProperty("actions", actions);
  std::printf("taps and drags to a first story with one spoken line: %d\n", actions);
  EXPECT_LE(actions, 13);
}

TEST_F(AcceptanceTest, AStoryMadeByTapsAndDragsPlaysAndIsAllThereInTheNextRun) {
  // The cast.
  Tap("NewStoryButton");  // opens on the choice of a first character
  Step();
  Choose("Kitty");
  Tap("AddCard");
  Step();
  Choose("Leo");
  Tap("FinishedButton");
  Step();
  ASSERT_NE(library::StoryEditor::Instance, nullptr);
  const data::StoryPtr story = library::StoryEditor::Instance->Story();
  EXPECT_EQ(story->characters, (std::vector<data::Guid>{Premade("Kitty"), Premade("Leo")}));

  // A scene on Sunny Meadow.
  Tap("NewSceneCard");  // opens on the background choice
  Step();
  Choose("Sunny Meadow");
  ASSERT_NE(staging::SceneEditor::Instance, nullptr);
  ASSERT_EQ(TopScreen(), staging::SceneEditor::Instance);

  // Kitty to (3, 2), Leo to (8, 2).
  app().Drag(Centre("Slot0"), Cell(3, 2), 10);
  app().Drag(Centre("Slot1"), Cell(8, 2), 10);
  Step();

  // Kitty's code: Move right, Say "Hi".
  Tap("CodeButton0");
  Step();
  ASSERT_NE(code::CodeEditor::Instance, nullptr);
  DragFromPalette(CommandFunction::Move);
  DragFromPalette(CommandFunction::Say);
  ASSERT_EQ(Blocks().size(), 2u);
  Tap(Blocks()[1]->RectTransform());
  Step();
  Tap("TextField");
  app().engine().input().TypeText("Hi");
  Step();
  Tap("CheckButton");
  Step();
  Tap("BackButton");
  Step();
  ASSERT_EQ(TopScreen(), staging::SceneEditor::Instance);

  // The preview, then back to the main menu and into the story list.
  Tap("PlayButton");
  Step();
  WatchToTheEnd();
  Tap("BackButton");
  Step();
  Tap("BackButton");
  Step();
  ASSERT_EQ(TopScreen(), shell::MainMenu::Instance);
  Tap("StoriesButton");
  Step();
  library::StoryBrowser::Instance->ToggleFolder(library::StoryBrowser::ALL_FOLDER);
  Step();
  library::StoryEntry* card = ListCard("New Story");
  ExpectCardShowsTheCast(card);
  Tap(card->PlayButton()->element());
  Step();
  WatchToTheEnd();
  EXPECT_EQ(TopScreen(), library::StoryBrowser::Instance);

  // A new run of the app on the same folder.
  Restart();
  StepSeconds(1);
  Tap("StoriesButton");
  Step();
  Tap(Find("AllFolder")->Find("TopTab"));
  card = ListCard("New Story");
  ExpectCardShowsTheCast(card);
  Tap(card->EditButton()->element());
  Step();
  ASSERT_NE(library::StoryEditor::Instance, nullptr);
  shell::FileIcon* sceneCard = library::StoryEditor::Instance->SceneCards().at(0).get();
  ASSERT_NE(sceneCard->Picture(), nullptr);
  ExpectPictureShows(*sceneCard->Picture(), Premade("Kitty"), 3, 2);
  ExpectPictureShows(*sceneCard->Picture(), Premade("Leo"), 8, 2);

  Tap(sceneCard->SelectButton()->element());
  Step();
  auto* sceneEditor = staging::SceneEditor::Instance;
  ASSERT_NE(sceneEditor, nullptr);
  for (auto [who, x] : {std::pair{Premade("Kitty"), 3}, std::pair{Premade("Leo"), 8}}) {
    staging::DragToken* token = sceneEditor->TokenOf(who);
    ASSERT_NE(token, nullptr);
    const Vec2 at = token->element()->WorldRect().center();
    EXPECT_NEAR(at.x, Cell(x, 2).x, 0.5f);
    EXPECT_NEAR(at.y, Cell(x, 2).y, 0.5f);
  }
  Tap("CodeButton0");
  Step();
  ASSERT_EQ(Blocks().size(), 2u);
  EXPECT_EQ(Blocks()[0]->Function(), CommandFunction::Move);
  EXPECT_EQ(Blocks()[1]->Function(), CommandFunction::Say);
  std::string said;
  EXPECT_TRUE(Blocks()[1]->GetString("Text", said));
  EXPECT_EQ(said, "Hi");
  Tap("BackButton");
  Step();
  Tap("BackButton");
  Step();
  ASSERT_EQ(TopScreen(), library::StoryEditor::Instance);

  // Played whole: Kitty walks one cell right and says "Hi".
  Tap("PlayButton");
  Step();
  auto* player = playback::StoryPlayer::Instance;
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(StepUntil([player] { return Says(player, "Hi"); }, 10));
  ASSERT_EQ(player->Characters().size(), 2u);
  EXPECT_EQ(player->Characters()[0]->tileX, 4);
  EXPECT_EQ(player->Characters()[0]->tileY, 2);
  EXPECT_EQ(player->Characters()[1]->tileX, 8);
  WatchToTheEnd();
  Tap("BackButton");
  Step();
  EXPECT_EQ(TopScreen(), library::StoryBrowser::Instance);

  // Again, from the list's own New Story: back lands on the list, with the new card.
  Tap("NewStoryCard");
  Step();
  Choose("Mia");
  Tap("FinishedButton");
  Step();
  ASSERT_NE(library::StoryEditor::Instance, nullptr);
  Tap("BackButton");
  Step();
  ASSERT_EQ(TopScreen(), library::StoryBrowser::Instance);
  std::vector<std::string> titles;
  for (library::StoryEntry* c : library::StoryBrowser::Instance->CardsIn(library::StoryBrowser::ALL_FOLDER))
    titles.push_back(c->TitleText()->text);
  EXPECT_EQ(titles, (std::vector<std::string>{"New Story", "New Story"}));
  EXPECT_EQ(DataManager::storyTable.size(), 2u);
}

}  // namespace
