// The story list: its two folders and tabs, the hint, the cards brought up to date after the
// story editor, deleting, playing and starting a new story from the list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "library/AssetBrowser.h"
#include "library/CharacterSelect.h"
#include "library/StoryBrowser.h"
#include "library/StoryEditor.h"
#include "playback/StoryPlayer.h"
#include "shell/ConfirmMenu.h"
#include "support/AppTest.h"
#include "support/DialogPicturesSeen.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using library::StoryBrowser;
using library::StoryEntry;
using testing_support::AppTest;
using namespace library_test;

namespace {

// Drives the story list by taps on the running app and checks the cards, the stored files and the
// log afterwards. A test makes its stories first and then calls Open, which needs the main menu on
// top, so the wait for the menu's intro is repeated after a restart. Cards are looked up by title
// within one folder, because a starred story has a card in both. TapOn brings that folder to the
// front and then taps the card's button. The list is fetched through its Instance at each use, so
// the helpers still work after it was closed and opened again.
class StoryBrowserTest : public AppTest {
 protected:
  StoryBrowser* list() { return StoryBrowser::Instance; }
  void Open() {
    Tap("StoriesButton");
    Step();
    // A failed ASSERT leaves this helper but not the test that called it, so the test's next lines
    // still run.
    ASSERT_EQ(TopScreen(), list());
  }
  // Keeps the order of CardsIn, so a comparison with a fixed list checks the order of the cards as
  // well as which ones are there.
  std::vector<std::string> Titles(int folder) {
    std::vector<std::string> out;
    for (StoryEntry* card : list()->CardsIn(folder)) out.push_back(card->TitleText()->text);
    return out;
  }
  // Returns the first card with the title, or nullptr when the folder has none, so the stories of
  // one test need titles that differ.
  StoryEntry* CardOf(const std::string& title, int folder) {
    for (StoryEntry* card : list()->CardsIn(folder))
      if (card->TitleText()->text == title) return card;
    return nullptr;
  }
  // Both folders have an element named "TopTab", so the search for it starts at the folder and not
  // at the whole screen.
  void SelectFolder(int folder) {
    Tap(Find(folder == StoryBrowser::STARRED_FOLDER ? "StarredFolder" : "AllFolder")->Find("TopTab"));
  }
  // Taps a button of a card, scrolled into sight in its folder, which is brought to the front.
  void TapOn(StoryEntry* card, engine::Button* button, int folder) {
    ASSERT_NE(card, nullptr);
    // This must be the folder the card was taken from: a starred story's card in the other folder
    // is a different element.
    SelectFolder(folder);
    Reveal(card->element());
    Step();
    Tap(button->element());
    Step();
  }
  bool HintShown() { return Find("StarHint")->activeSelf(); }
  // The folder drawn in front of the other.
  int Front() {
    // The two folders are siblings, and the one at index 1 is drawn after the one at 0 and so
    // covers it. If the starred folder is not at 1, the other one counts as being in front.
    return Find("StarredFolder")->GetSiblingIndex() == 1 ? StoryBrowser::STARRED_FOLDER : StoryBrowser::ALL_FOLDER;
  }
  void BackToTheMenu() {
    BackKey();
    Step();
  }
  void SetUp() override {
    AppTest::SetUp();
    StepSeconds(1);  // the main menu's intro
  }
};

TEST_F(StoryBrowserTest, EveryStoryInTheStoriesFolderTheStarredOnesAlsoInTheirOwn) {
  MakeStory("A", {}, true);
  MakeStory("B");
  MakeStory("C");
  Open();
  // The expected lists fix the order too: cards stand in the order the stories were made here.
  EXPECT_EQ(Titles(StoryBrowser::ALL_FOLDER), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Titles(StoryBrowser::STARRED_FOLDER), std::vector<std::string>{"A"});
  // One starred story is enough to hide the hint.
  EXPECT_FALSE(HintShown());
  // After the row's "+" card.
  EXPECT_EQ(CardOf("A", StoryBrowser::ALL_FOLDER)->element()->GetSiblingIndex(), 1);
}

TEST_F(StoryBrowserTest, TabsShowTheSelectedFolderInFrontAndItIsRememberedForTheRun) {
  MakeStory("A", {}, true);
  Open();
  engine::Element* starred = Find("StarredFolder");
  engine::Element* all = Find("AllFolder");
  auto tabColor = [](engine::Element* folder) { return folder->Find("TopTab")->GetComponent<engine::Image>()->color; };
  const engine::Color32 base = list()->DefaultFolderColor();
  EXPECT_EQ(tabColor(starred), base);
  // The tab behind has 70% of each colour channel, with the fraction cut off by the cast: a
  // channel of 201 gives 140.7 and so 140. The list has to cut off in the same way, since the
  // colours are compared exactly.
  const engine::Color32 shaded{uint8_t(base.r * 0.7f), uint8_t(base.g * 0.7f), uint8_t(base.b * 0.7f), 255};
  EXPECT_EQ(tabColor(all), shaded);
  EXPECT_EQ(starred->GetSiblingIndex(), 1);

  SelectFolder(StoryBrowser::ALL_FOLDER);
  EXPECT_EQ(tabColor(all), base);
  EXPECT_EQ(tabColor(starred), shaded);
  EXPECT_EQ(all->GetSiblingIndex(), 1);

  BackKey();
  Step();
  // A is still starred, so without the remembered tab the list would open on the starred folder.
  // That makes the other folder in front a proof of the memory.
  Open();
  EXPECT_EQ(StoryBrowser::PreviousTab(), StoryBrowser::ALL_FOLDER);
  EXPECT_EQ(Find("AllFolder")->GetSiblingIndex(), 1);
}

// The list never opens on an empty starred folder, which looks as if the stories were lost: it
// opens there only while a story is starred, else on every story; in one run and in the next.
TEST_F(StoryBrowserTest, ItOpensOnTheFolderThatHasStoriesAlsoAfterARestart) {
  Open();
  EXPECT_EQ(Front(), StoryBrowser::ALL_FOLDER);  // where a new story starts
  BackToTheMenu();

  MakeStory("Plain");
  Open();
  EXPECT_EQ(Front(), StoryBrowser::ALL_FOLDER);
  EXPECT_EQ(Titles(StoryBrowser::ALL_FOLDER), std::vector<std::string>{"Plain"});
  BackToTheMenu();
  Restart();
  // The main menu plays its intro again after a restart, and Open taps a button of that menu.
  StepSeconds(1);
  Open();
  EXPECT_EQ(Front(), StoryBrowser::ALL_FOLDER);
  BackToTheMenu();

  // One starred story among two is enough for the list to open on the starred folder.
  MakeStory("Fave", {}, true);
  Open();
  EXPECT_EQ(Front(), StoryBrowser::STARRED_FOLDER);
  BackToTheMenu();
  Restart();
  StepSeconds(1);
  Open();
  EXPECT_EQ(Front(), StoryBrowser::STARRED_FOLDER);

  // The last starred story un-starred in the editor: back on the list, every story shows.
  StoryEntry* fave = CardOf("Fave", StoryBrowser::STARRED_FOLDER);
  TapOn(fave, fave->EditButton(), StoryBrowser::STARRED_FOLDER);
  ASSERT_EQ(TopScreen(), library::StoryEditor::Instance);
  Tap("StarToggle");
  Tap("BackButton");
  Step();
  // The list was not opened anew here: the change of folder has to happen on the return from the
  // editor, when the starred folder has lost its last card.
  EXPECT_EQ(Front(), StoryBrowser::ALL_FOLDER);
  EXPECT_TRUE(HintShown());
  BackToTheMenu();
  Open();
  EXPECT_EQ(Front(), StoryBrowser::ALL_FOLDER);

  // No tab was tapped: once a story is starred again, the starred folder is in front again.
  StoryEntry* plain = CardOf("Plain", StoryBrowser::ALL_FOLDER);
  // TapOn would tap the tab of this folder, and a tapped tab is remembered. The list would then
  // stay on this folder, and the check at the end could not show that it goes back to the starred
  // one by itself.
  Reveal(plain->element());
  Step();
  Tap(plain->EditButton()->element());
  Step();
  ASSERT_EQ(TopScreen(), library::StoryEditor::Instance);
  Tap("StarToggle");
  Tap("BackButton");
  Step();
  BackToTheMenu();
  Open();
  EXPECT_EQ(Front(), StoryBrowser::STARRED_FOLDER);
  EXPECT_EQ(Titles(StoryBrowser::STARRED_FOLDER), std::vector<std::string>{"Plain"});
}

// C is alone in the starred folder at first. B was made before C, so its new card must go in front
// of C's; a card simply added at the end would give C, B.
TEST_F(StoryBrowserTest, AStoryStarredInTheEditorJoinsTheStarredFolderInListOrder) {
  MakeStory("A");
  auto b = MakeStory("B");
  MakeStory("C", {}, true);
  Open();
  TapOn(CardOf("B", StoryBrowser::ALL_FOLDER), CardOf("B", StoryBrowser::ALL_FOLDER)->EditButton(),
        StoryBrowser::ALL_FOLDER);
  ASSERT_NE(library::StoryEditor::Instance, nullptr);
  Tap("StarToggle");
  Tap("BackButton");
  Step();
  EXPECT_EQ(Titles(StoryBrowser::STARRED_FOLDER), (std::vector<std::string>{"B", "C"}));
  // Read back from the store's file, so the star has to be saved and not just shown.
  EXPECT_TRUE(StoredStory(b->guid)->starred);
}

TEST_F(StoryBrowserTest, AStoryRenamedAndUnstarredInTheEditorIsUpdatedOnReturn) {
  MakeStory("Old", {}, true);
  Open();
  TapOn(CardOf("Old", StoryBrowser::STARRED_FOLDER), CardOf("Old", StoryBrowser::STARRED_FOLDER)->EditButton(),
        StoryBrowser::STARRED_FOLDER);
  Tap("Title");
  // Three presses empty the title "Old". The comma keeps Step inside the loop, so each press gets
  // a frame of its own.
  for (int i = 0; i < 3; ++i) app().engine().input().Backspace(), Step();
  app().engine().input().TypeText("New");
  Step();
  app().engine().input().Return();
  Step();
  Tap("BackButton");
  Step();
  // The story has a card in each folder, and both must take the new title.
  EXPECT_EQ(Titles(StoryBrowser::ALL_FOLDER), std::vector<std::string>{"New"});
  EXPECT_EQ(Titles(StoryBrowser::STARRED_FOLDER), std::vector<std::string>{"New"});

  TapOn(CardOf("New", StoryBrowser::ALL_FOLDER), CardOf("New", StoryBrowser::ALL_FOLDER)->EditButton(),
        StoryBrowser::ALL_FOLDER);
  Tap("StarToggle");
  Tap("BackButton");
  Step();
  EXPECT_TRUE(Titles(StoryBrowser::STARRED_FOLDER).empty());
  EXPECT_TRUE(HintShown());
  int removed = 0;
  // Adds 1 for each matching line. The list comes back from the editor twice in this test, but the
  // first return only brings a new title, so exactly one removal may be logged.
  for (const auto& line : log().Lines()) removed += line.text == "Removing starred folder entry";
  EXPECT_EQ(removed, 1);
}

TEST_F(StoryBrowserTest, DeletingAStarredStoryRemovesBothCardsAndItsFiles) {
  auto kitty = UserCharacter("Kitty");
  auto story = MakeStory("Gone", {kitty->guid}, true, 2);
  MakeStory("Stays");
  // A copy, so the ids are still at hand once the story is deleted.
  const std::vector<data::Guid> scenes = story->scenes;
  Open();
  StoryEntry* card = CardOf("Gone", StoryBrowser::STARRED_FOLDER);

  TapOn(card, card->DeleteButton(), StoryBrowser::STARRED_FOLDER);
  // The story as its card shows it: its cast.
  EXPECT_EQ(testing_support::DialogPictureNames(), std::vector<std::string>{"Gone"});
  const auto seen = testing_support::DialogPicturesShown();
  ASSERT_EQ(seen.size(), 1u);
  // The first of the cast is expected at the left edge of the picture and FRAME_SIZE + 1 pixels
  // along y: pixel (0, 0) of the frame is compared with (0, FRAME_SIZE + 1) of the picture. ASSERT
  // stops at the first wrong pixel instead of reporting hundreds.
  for (int y = 0; y < data::FRAME_SIZE; ++y)
    for (int x = 0; x < data::FRAME_SIZE; ++x)
      ASSERT_EQ(seen[0].picture->GetPixel(x, data::FRAME_SIZE + 1 + y), Store().GetCharacterFrame(kitty->guid, 0)->GetPixel(x, y));
  Tap("CancelButton");
  Step();
  EXPECT_TRUE(Stored(StoryFile(story->guid)));
  EXPECT_EQ(list()->CardsIn(StoryBrowser::STARRED_FOLDER).size(), 1u);

  // The same card pointer as before the cancel, so a cancelled question must leave the card itself
  // in place.
  TapOn(card, card->DeleteButton(), StoryBrowser::STARRED_FOLDER);
  Tap("ConfirmButton");
  // Checked before the wait below: the files go at the confirmation, not when the cards have
  // finished leaving.
  EXPECT_FALSE(Stored(StoryFile(story->guid)));
  for (const data::Guid& s : scenes) EXPECT_FALSE(Stored(SceneFile(s)));
  // The character belongs to the library and not to the story, so it outlives the story that cast
  // it.
  EXPECT_TRUE(Stored(CharacterFile(kitty->guid)));
  // The blocker is up while the cards leave and must be gone once they have, or the list could not
  // be used any more.
  EXPECT_TRUE(Find("Blocker")->activeSelf());
  StepSeconds(0.4);
  EXPECT_TRUE(Titles(StoryBrowser::STARRED_FOLDER).empty());
  EXPECT_EQ(Titles(StoryBrowser::ALL_FOLDER), std::vector<std::string>{"Stays"});
  EXPECT_FALSE(Find("Blocker")->activeSelf());
  EXPECT_EQ(list()->StoryCards().count(story->guid), 0u);
}

TEST_F(StoryBrowserTest, AStoryWithMoreThanFourCharactersShowsTheFirstFourAndIsNotRewritten) {
  std::vector<data::Guid> six;
  for (const char* name : {"Mia", "Leo", "Kitty", "Bolt", "Buddy", "Hoppy"}) six.push_back(Premade(name));
  auto story = MakeStory("Crowd", six);
  // Taken before the list has seen the story, to show at the end that drawing a card with four
  // pictures does not cut the stored cast of six down to four.
  const std::string before = FileText(StoryFile(story->guid));
  Restart();  // read from its file, as a damaged story would be
  StepSeconds(1);
  Open();
  StoryEntry* card = CardOf("Crowd", StoryBrowser::ALL_FOLDER);
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->CharacterImages().size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(card->CharacterImages()[i]->element()->activeSelf());
    // Compares the texture itself and not its pixels: the card shows the store's own frame. The
    // ids in `six` still hold after the restart because the characters are premade.
    EXPECT_EQ(card->CharacterImages()[i]->texture, Store().GetCharacterFrame(six[i], 0));
  }
  EXPECT_EQ(FileText(StoryFile(story->guid)), before);
}

TEST_F(StoryBrowserTest, PlayPlaysTheWholeStory) {
  auto story = MakeStory("Show", {Premade("Leo")}, false, 1);
  Open();
  SelectFolder(StoryBrowser::ALL_FOLDER);
  StoryEntry* card = CardOf("Show", StoryBrowser::ALL_FOLDER);
  TapOn(card, card->PlayButton(), StoryBrowser::ALL_FOLDER);
  ASSERT_NE(playback::StoryPlayer::Instance, nullptr);
  EXPECT_EQ(TopScreen(), playback::StoryPlayer::Instance);
  StepSeconds(3);
  // The story has a cast and a scene, so an empty stage after three seconds means the name is
  // still being shown.
  EXPECT_EQ(playback::StoryPlayer::Instance->Characters().size(), 0u);  // the story's name first
}

TEST_F(StoryBrowserTest, ANewStoryFromTheListComesBackToItWithItsCard) {
  MakeStory("Old");
  Open();
  SelectFolder(StoryBrowser::ALL_FOLDER);
  Tap("NewStoryCard");
  Step();
  ASSERT_NE(library::CharacterSelect::Instance, nullptr);
  // For a new story the cast choice opens in its first-selection mode, with the story editor
  // following once it is finished.
  EXPECT_TRUE(library::CharacterSelect::Instance->InitialSelect());
  // The characters to choose from are cards of the AssetBrowser, which is open together with the
  // cast choice.
  shell::FileIcon* leo = CardNamed(library::AssetBrowser::Instance->Cards(), "Leo");
  Reveal(leo->element());
  Step();
  Tap(leo->SelectButton()->element());
  Step();
  Tap("FinishedButton");
  Step();
  ASSERT_NE(library::StoryEditor::Instance, nullptr);
  Tap("BackButton");
  Step();
  EXPECT_EQ(TopScreen(), list());
  // The new story goes to the end of the list, under the name it gets when nobody types one.
  EXPECT_EQ(Titles(StoryBrowser::ALL_FOLDER), (std::vector<std::string>{"Old", "New Story"}));
  StoryEntry* made = CardOf("New Story", StoryBrowser::ALL_FOLDER);
  EXPECT_TRUE(made->CharacterImages()[0]->element()->activeSelf());
}

}  // namespace
