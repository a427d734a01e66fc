// Films made through the screens: "Make a film" on a story's card, in the story editor and after
// "The End", each behind the grown-ups' check; the film goes to the documents folder's
// "Story Stage" and the screen says where; Cancel, at any moment, leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "films/FilmFixture.h"
#include "films/FilmMenu.h"
#include "films/FilmTask.h"
#include "grownups/GrownUpCheck.h"
#include "grownups/GrownUpsFixture.h"
#include "library/LibraryTestData.h"
#include "library/StoryBrowser.h"
#include "library/StoryEditor.h"
#include "library/StoryEntry.h"
#include "playback/StoryPlayer.h"
#include "support/LookTest.h"

using films::FilmMenu;
using namespace grownups_test;
using namespace library_test;
namespace fs = std::filesystem;

namespace {

// Every name in a folder (none when it is not there), temporary files included.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> out;
  // directory_iterator throws on a folder that is not there, and a test may ask before any film
  // has made it. The names come in no fixed order, so a test that expects several files would have
  // to sort them; the ones here expect one or none.
  if (fs::exists(folder))
    for (const auto& entry : fs::directory_iterator(folder)) out.push_back(entry.path().filename().string());
  return out;
}

// Takes its documents folder from GrownUpsFixture and adds the steps that film tests share, from
// the check to the end of the work.
class FilmMenuTest : public GrownUpsFixture {
 protected:
  // The check answered right, then the small film chosen.
  void PassCheck(const std::string& size = "SmallButton") {
    StepSeconds(0.5);
    // ASSERT needs a void function and leaves only this helper when it fails; the calling test
    // goes on.
    ASSERT_EQ(TopScreen(), grownups::GrownUpCheck::Instance);
    // The numbers differ from run to run, so the answer is worked out from the check itself: for
    // 17 + 25 it taps Digit4, Digit2 and then OkButton.
    Answer(grownups::GrownUpCheck::Instance->First() + grownups::GrownUpCheck::Instance->Second());
    ASSERT_EQ(TopScreen(), FilmMenu::Instance);
    EXPECT_FALSE(FilmMenu::Instance->Running());  // the size first
    StepSeconds(0.3);
    Tap(size);
    ASSERT_TRUE(FilmMenu::Instance->Running());
  }
  void WaitForFilm(int frames = 5000) {
    // Bounded, so a film that never ends fails the checks after it instead of hanging the run. The
    // menu is looked up anew each frame because it may close in between.
    for (int i = 0; i < frames && FilmMenu::Instance && FilmMenu::Instance->Running(); ++i) Step();
    Step();
  }
  std::string CaptionText() {
    auto* caption = FindComponent<engine::Text>("Caption");
    // An empty text stands for a missing caption, so a comparison fails with a readable message
    // instead of reading through null.
    return caption ? caption->text : "";
  }
  library::StoryEntry* FirstCard() {
    // The story browser must be open. Null means it shows no card, so callers check before they
    // use the result.
    auto cards = library::StoryBrowser::Instance->CardsIn(library::StoryBrowser::ALL_FOLDER);
    return cards.empty() ? nullptr : cards[0];
  }
};

TEST_F(FilmMenuTest, AFilmFromTheStoryCardGoesToTheDocumentsFolderAndSaysWhere) {
  MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  Tap("StoriesButton");
  StepSeconds(0.5);
  library::StoryEntry* card = FirstCard();
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->FilmButton(), nullptr);
  Tap(card->FilmButton()->element());
  PassCheck();
  EXPECT_TRUE(FilmMenu::Instance->Running());
  Step(20);
  EXPECT_GT(FilmMenu::Instance->Progress(), 0.0f);  // the bar fills while the screen goes on
  WaitForFilm();
  EXPECT_EQ(FilmMenu::Instance->Result(), films::FilmTask::Outcome::Made);
  // The whole list is compared, so a temporary file left beside the film would fail this as well
  // as a wrong name.
  EXPECT_EQ(Names(ExportFolder()), (std::vector<std::string>{"Space Trip.gif"}));
  EXPECT_EQ(CaptionText(), "Saved in " + ExportFolder() + " as Space Trip.gif");
  auto bytes = engine::Files::ReadBytes(ExportFolder() + "/Space Trip.gif");
  ASSERT_TRUE(bytes);
  // Decode is strict: ok needs a global palette, each drawn colour index inside its palette, and
  // each frame's delay a multiple of the film's tick above zero.
  EXPECT_TRUE(testing_films::Decode(*bytes).ok);
  Tap("OkButton");
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), library::StoryBrowser::Instance);
}

TEST_F(FilmMenuTest, AWrongAnswerOrBackMakesNoFilm) {
  auto story = MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  library::StoryEditor::Show(story);
  StepSeconds(0.5);
  Tap("FilmButton");
  StepSeconds(0.5);
  ASSERT_EQ(TopScreen(), grownups::GrownUpCheck::Instance);
  Answer(grownups::GrownUpCheck::Instance->First() + grownups::GrownUpCheck::Instance->Second() + 1);
  EXPECT_EQ(TopScreen(), grownups::GrownUpCheck::Instance);  // a new sum
  BackKey();
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), library::StoryEditor::Instance);
  // Null, not merely idle: the film screen is not opened until the check has passed.
  EXPECT_EQ(FilmMenu::Instance, nullptr);
  EXPECT_TRUE(Names(ExportFolder()).empty());
}

TEST_F(FilmMenuTest, TheStoryEditorMakesABigFilmOfTheStoryAsItIsNow) {
  auto story = MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  library::StoryEditor::Show(story);
  StepSeconds(0.5);
  Tap("FilmButton");
  PassCheck("BigButton");
  WaitForFilm();
  EXPECT_EQ(Names(ExportFolder()), (std::vector<std::string>{"Space Trip.gif"}));
  auto bytes = engine::Files::ReadBytes(ExportFolder() + "/Space Trip.gif");
  ASSERT_TRUE(bytes);
  // The width is read from the finished GIF, so this shows that the button's choice reached the
  // encoder.
  EXPECT_EQ(testing_films::Decode(*bytes).width, films::LARGE_WIDTH);
  Tap("OkButton");
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), library::StoryEditor::Instance);
}

TEST_F(FilmMenuTest, TheEndOfAStoryOffersAFilmAndASceneAloneDoesNot) {
  auto story = MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  playback::StoryPlayer::Show(story, nullptr);
  // Kept from the start of the story until "The End", so the player must hold on to this one
  // element while it plays.
  engine::Element* button = FindElement(playback::StoryPlayer::Instance->element(), "FilmButton");
  ASSERT_NE(button, nullptr);
  StepSeconds(4.75 + 2 + 0.5);  // the title, the scene with its pause, into "The End"
  ASSERT_TRUE(button->activeInHierarchy());
  Tap(button);
  PassCheck();
  // Either way of leaving passes, the player gone or only hidden; the test for null comes first so
  // that a closed player is not read.
  EXPECT_FALSE(playback::StoryPlayer::Instance && playback::StoryPlayer::Instance->element()->activeInHierarchy());
  WaitForFilm();
  EXPECT_EQ(Names(ExportFolder()), (std::vector<std::string>{"Space Trip.gif"}));

  // A scene's preview ends on "The End" without it.
  Tap("OkButton");
  StepSeconds(0.3);
  auto scene = Store().GetScene(story->scenes[0]);
  playback::StoryPlayer::Show(story, scene);
  // A preview gets to "The End" two seconds sooner than the whole story: 5.25 seconds here against
  // 7.25 above.
  StepSeconds(2.75 + 2 + 0.5);
  EXPECT_FALSE(FindElement(playback::StoryPlayer::Instance->element(), "FilmButton")->activeInHierarchy());
}

TEST_F(FilmMenuTest, CancelStopsTheFilmAndLeavesNoFile) {
  auto story = MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  // Make starts at once in this test, past the check and the choice of size, so ten frames are
  // enough to be in the middle of the work.
  FilmMenu::Make(story);
  Step(10);
  ASSERT_TRUE(FilmMenu::Instance->Running());
  Tap("CancelButton");
  WaitForFilm();
  EXPECT_EQ(FilmMenu::Instance->Result(), films::FilmTask::Outcome::Cancelled);
  EXPECT_EQ(CaptionText(), "Stopped. No film was made.");
  EXPECT_TRUE(Names(ExportFolder()).empty());
}

// The task itself, stopped at each stage of its work: filming, encoding, and the last step
// before the file is written. Nothing is left behind, temporary files included.
TEST_F(FilmMenuTest, ACancelledFilmLeavesNothingAtAnyPoint) {
  auto story = MakeStory("Space Trip", {Premade("Leo")}, false, 1);
  const engine::Prefab& player = shell::MenuManager::Instance->StoryPlayerTemplate;
  const std::string path = ExportFolder() + "/Space Trip.gif";
  // Names also gives an empty list for a missing folder. With the folder in place, empty means
  // that no file was left in it.
  fs::create_directories(ExportFolder());
  // One unit of work a step: count them.
  int steps = 0;
  int filming = 0;
  {
    films::FilmTask whole(player, story, films::SMALL_WIDTH, path);
    // Counting starts at 1 so that the call that returns true is counted too: if the third call
    // ends the film, steps is 3, and two calls came back unfinished.
    for (steps = 1; !whole.Step(0); ++steps) {
    }
    filming = whole.ClockFrames();
    ASSERT_EQ(whole.Result(), films::FilmTask::Outcome::Made);
    ASSERT_EQ(Names(ExportFolder()), (std::vector<std::string>{"Space Trip.gif"}));
    // The finished film has to go, or each check for an empty folder below would find it.
    fs::remove(path);
  }
  // Before any work, after one step, halfway through the filming, twice just after it, and one
  // step before the end. With 120 clock frames and 200 steps that would be 0, 1, 60, 121, 123 and
  // 199. The list relies on the work after filming taking more than three steps.
  for (int at : {0, 1, filming / 2, filming + 1, filming + 3, steps - 1}) {
    SCOPED_TRACE("cancelled after " + std::to_string(at) + " of " + std::to_string(steps) + " steps");
    films::FilmTask task(player, story, films::SMALL_WIDTH, path);
    // Relies on the same story taking the same number of steps each time; a task that ended early
    // would fail here and not pass as cancelled.
    for (int i = 0; i < at; ++i) ASSERT_FALSE(task.Step(0));
    task.Cancel();
    // Cancel only asks; the next Step is the one that ends the task, even when no step came before
    // it.
    EXPECT_TRUE(task.Step(0));
    EXPECT_EQ(task.Result(), films::FilmTask::Outcome::Cancelled);
    EXPECT_TRUE(Names(ExportFolder()).empty());
  }
}

class FilmMenuLook : public testing_support::LookTest<FilmMenuTest> {};

TEST_P(FilmMenuLook, ChoosingWorkingAndDone) {
  auto story = MakeStory("Space Trip to the Moon", {Premade("Leo")}, false, 1);
  FilmMenu::Choose(story);
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("film_choosing");
  Tap("SmallButton");
  StepSeconds(0.5);
  // The picture is meant to show the bar at work, so a film that finished within the half second
  // fails here.
  ASSERT_TRUE(FilmMenu::Instance->Running());
  ExpectInsideCanvas("Box");
  Look("film_working");
  WaitForFilm();
  ExpectInsideCanvas("Box");
  Look("film_done");
}

TEST_P(FilmMenuLook, TheFilmButtons) {
  auto story = MakeStory("Space Trip to the Moon", {Premade("Leo")}, false, 1);
  Tap("StoriesButton");
  StepSeconds(0.5);
  ExpectInsideCanvas("FilmButton");
  Look("film_story_card");
  library::StoryEditor::Show(story);
  StepSeconds(0.5);
  ExpectInsideCanvas("FilmButton");
  Look("film_story_editor");
  // The three screens are opened one after another without going back, so the player comes up with
  // the editor still open.
  playback::StoryPlayer::Show(story, nullptr);
  StepSeconds(4.75 + 2 + 0.5);
  ExpectInsideCanvas("FilmButton");
  Look("film_the_end");
}

// Runs each TEST_P above once for each look shape; without it they would not run at all.
INSTANTIATE_TEST_SUITE_P(Windows, FilmMenuLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
