// Story files made and brought back through the screens: a story shared from its card and from
// its editor lands in the documents folder, which the screen names; the file dropped on another
// device's window brings the story back, shown by its pictures; a backup restores the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Files.h"
#include "engine/Text.h"
#include "grownups/GrownUpsFixture.h"
#include "library/AssetBrowser.h"
#include "library/LibraryTestData.h"
#include "library/StoryBrowser.h"
#include "library/StoryEditor.h"
#include "library/StoryEntry.h"
#include "shell/MainMenu.h"
#include "support/TempFolder.h"

using grownups::StoryFileMenu;
using namespace grownups_test;
using namespace library_test;
namespace fs = std::filesystem;

namespace {

class ShareAndBringInTest : public GrownUpsFixture {
 protected:
  std::vector<std::string> Exported() {
    std::vector<std::string> out;
    if (fs::exists(ExportFolder()))
      for (const auto& entry : fs::directory_iterator(ExportFolder())) out.push_back(entry.path().filename().string());
    return out;
  }
  // Empties the library as a new device's would be: a new run on a fresh data folder.
  void NewDevice() {
    m_otherDevice = std::make_unique<testing_support::TempFolder>("storystage-other");
    engine::Files::SetDataPath(m_otherDevice->path());
    Restart();
    StepSeconds(1);
  }
  library::StoryEntry* FirstCard() {
    auto cards = library::StoryBrowser::Instance->CardsIn(library::StoryBrowser::ALL_FOLDER);
    return cards.empty() ? nullptr : cards[0];
  }

 private:
  std::unique_ptr<testing_support::TempFolder> m_otherDevice;
};

TEST_F(ShareAndBringInTest, AStorySharedFromItsCardGoesToTheDocumentsFolderAndSaysWhere) {
  auto kitty = UserCharacter("Kitty");
  MakeStory("Space Trip", {kitty->guid, Premade("Leo")}, false, 2);
  Tap("StoriesButton");
  StepSeconds(0.5);
  library::StoryEntry* card = FirstCard();
  ASSERT_NE(card, nullptr);
  Tap(card->ShareButton()->element());
  WaitForTask();
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  EXPECT_EQ(Exported(), (std::vector<std::string>{"Space Trip.storystage"}));
  EXPECT_EQ(CaptionText(), "Saved in " + ExportFolder());
  EXPECT_EQ(RowNames(StoryFileMenu::CameIn), (std::vector<std::string>{"Space Trip.storystage"}));
  Tap("OkButton");
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), library::StoryBrowser::Instance);
}

TEST_F(ShareAndBringInTest, TheStoryEditorSharesTheStoryAsItIsNow) {
  auto story = MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  library::StoryEditor::Show(story);
  StepSeconds(0.5);
  Tap("ShareButton");
  WaitForTask();
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  EXPECT_EQ(Exported(), (std::vector<std::string>{"Space Trip.storystage"}));
  Tap("OkButton");
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), library::StoryEditor::Instance);
}

TEST_F(ShareAndBringInTest, AFileDroppedOnAnotherDeviceBringsTheStoryBackAsPictures) {
  auto kitty = UserCharacter("Kitty");
  auto story = MakeStory("Space Trip", {kitty->guid}, false, 1);
  StoryFileMenu::ShareStory(*story);
  WaitForTask();
  const std::string file = ExportFolder() + "/Space Trip.storystage";
  ASSERT_TRUE(fs::exists(file));
  const data::Guid storyId = story->guid, kittyId = kitty->guid;
  story.reset();
  kitty.reset();

  NewDevice();
  EXPECT_TRUE(Store().sortedStoryList.empty());
  EnterCorner();
  Tap("OpenButton");
  Step();
  Drop(file);
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  WaitForTask();
  ASSERT_TRUE(Find("Done")->activeSelf());
  EXPECT_EQ(RowNames(StoryFileMenu::CameIn), (std::vector<std::string>{"Kitty", "Space Trip"}));
  EXPECT_TRUE(StoryFileMenu::Instance->RowPictures(StoryFileMenu::Copied).empty());
  ASSERT_NE(Store().GetCharacter(kittyId), nullptr);
  ASSERT_EQ(Store().sortedStoryList.size(), 1u);
  EXPECT_EQ(Store().sortedStoryList[0]->guid, storyId);
  EXPECT_TRUE(fs::exists(file));  // a file from outside is read, never removed

  // The same file again, dropped while the result still shows: it comes in once the result is
  // closed, and everything is already here.
  Drop(file);
  EXPECT_EQ(RowNames(StoryFileMenu::CameIn), (std::vector<std::string>{"Kitty", "Space Trip"}));
  Tap("OkButton");
  WaitForTask();
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  EXPECT_TRUE(StoryFileMenu::Instance->RowPictures(StoryFileMenu::CameIn).empty());
  EXPECT_EQ(RowNames(StoryFileMenu::Skipped), (std::vector<std::string>{"Kitty", "Space Trip"}));
  EXPECT_EQ(Store().sortedStoryList.size(), 1u);
}

// Without a file picker or a drop (a tablet): the newest files of the export folder, to choose.
// Two files dropped together: the second waits for the first's result to be closed (however
// quick the first was).
TEST_F(ShareAndBringInTest, AFileDroppedWhileAnotherComesInWaitsForItsTurn) {
  for (const char* name : {"Space Trip", "Sea"}) {
    StoryFileMenu::ShareStory(*MakeStory(name, {Premade("Leo")}, false, 1));
    WaitForTask();
    Tap("OkButton");
  }
  NewDevice();
  Drop(std::vector<std::string>{ExportFolder() + "/Space Trip.storystage", ExportFolder() + "/Sea.storystage"});
  WaitForTask();
  EXPECT_EQ(RowNames(StoryFileMenu::CameIn), (std::vector<std::string>{"Space Trip"}));
  Tap("OkButton");
  WaitForTask();
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  EXPECT_EQ(RowNames(StoryFileMenu::CameIn), (std::vector<std::string>{"Sea"}));
  Tap("OkButton");
  StepSeconds(0.5);
  EXPECT_NE(TopScreen(), StoryFileMenu::Instance);
  EXPECT_EQ(Store().sortedStoryList.size(), 2u);
}

TEST_F(ShareAndBringInTest, TheCornerOffersTheNewestFilesOfTheExportFolder) {
  auto story = MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  StoryFileMenu::ShareStory(*story);
  WaitForTask();
  story.reset();
  fs::create_directories(ExportFolder() + "/folder.storystage");  // no file: never offered
  NewDevice();
  EnterCorner();
  EXPECT_TRUE(grownups::GrownUpsCorner::Instance->FileButtons().empty());
  Tap("RestoreButton");
  StepSeconds(0.5);
  const auto& buttons = grownups::GrownUpsCorner::Instance->FileButtons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->element()->GetComponentInChildren<engine::Text>(true)->text, "Space Trip");
  Tap(buttons[0]->element());
  WaitForTask();
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  EXPECT_EQ(RowNames(StoryFileMenu::CameIn), (std::vector<std::string>{"Space Trip"}));
  EXPECT_EQ(Store().sortedStoryList.size(), 1u);
}

// A file dropped while the story list shows: its card is there once the result is closed.
TEST_F(ShareAndBringInTest, TheStoryListShowsAStoryDroppedOverIt) {
  auto story = MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  StoryFileMenu::ShareStory(*story);
  WaitForTask();
  story.reset();
  NewDevice();
  Tap("StoriesButton");
  StepSeconds(0.5);
  EXPECT_EQ(FirstCard(), nullptr);
  Drop(ExportFolder() + "/Space Trip.storystage");
  WaitForTask();
  Tap("OkButton");
  StepSeconds(0.5);
  ASSERT_EQ(TopScreen(), library::StoryBrowser::Instance);
  ASSERT_NE(FirstCard(), nullptr);
  EXPECT_EQ(FirstCard()->TitleText()->text, "Space Trip");
}

// The character library, open beneath while a file comes in, shows the characters it brought.
TEST_F(ShareAndBringInTest, TheCharacterLibraryShowsACharacterDroppedOverIt) {
  auto zuzu = UserCharacter("Zuzu");
  auto story = MakeStory("Cat Trip", {zuzu->guid}, false, 1);
  StoryFileMenu::ShareStory(*story);
  WaitForTask();
  story.reset();
  zuzu.reset();
  NewDevice();
  Tap("CharactersButton");
  StepSeconds(0.5);
  ASSERT_EQ(TopScreen(), library::AssetBrowser::Instance);
  auto zuzus = [] {
    const auto cards = library::AssetBrowser::Instance->Cards();
    return std::count_if(cards.begin(), cards.end(), [](shell::FileIcon* card) { return card->Name() == "Zuzu"; });
  };
  EXPECT_EQ(zuzus(), 0);
  Drop(ExportFolder() + "/Cat Trip.storystage");
  WaitForTask();
  Tap("OkButton");
  StepSeconds(0.5);
  ASSERT_EQ(TopScreen(), library::AssetBrowser::Instance);
  EXPECT_EQ(zuzus(), 1);
}

TEST_F(ShareAndBringInTest, ABackupFromTheCornerRestoresTheLibraryElsewhere) {
  auto kitty = UserCharacter("Kitty");
  MakeStory("Space Trip", {kitty->guid}, false, 1);
  MakeStory("Sea", {Premade("Leo")}, false, 1);
  EnterCorner();
  Tap("BackUpButton");
  WaitForTask();
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  const auto files = Exported();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].rfind("Story Stage backup ", 0), 0u) << files[0];
  EXPECT_EQ(CaptionText(), "Saved in " + ExportFolder());

  NewDevice();
  EnterCorner();
  Tap("RestoreButton");
  Drop(ExportFolder() + "/" + files[0]);
  WaitForTask();
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  EXPECT_EQ(Store().sortedStoryList.size(), 2u);
  EXPECT_NE(CaptionText().find("came in"), std::string::npos);
}

}  // namespace
