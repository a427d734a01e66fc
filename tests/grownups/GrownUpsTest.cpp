// The grown-ups' corner as a grown-up uses it: the sum on the number pad, the corner's ways in
// and out, a story shared from its card or its editor, a file dropped on the window, and what
// the story-file screen shows while a task runs and after it ended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "grownups/GrownUpsFixture.h"
#include "library/LibraryTestData.h"
#include "library/StoryBrowser.h"
#include "library/StoryEditor.h"
#include "library/StoryEntry.h"
#include "shell/MainMenu.h"
#include "shell/MessageMenu.h"
#include "support/DialogPicturesSeen.h"

using grownups::GrownUpCheck;
using grownups::GrownUpsCorner;
using grownups::StoryFileMenu;
using namespace grownups_test;
using namespace library_test;
namespace fs = std::filesystem;

namespace {

class GrownUpsTest : public GrownUpsFixture {
 protected:
  std::vector<fs::path> Exported() {
    std::vector<fs::path> out;
    if (fs::exists(ExportFolder()))
      for (const auto& entry : fs::directory_iterator(ExportFolder())) out.push_back(entry.path());
    return out;
  }
};

TEST_F(GrownUpsTest, TheSumStaysShutToAWrongAnswerAndOpensToTheRightOne) {
  Tap("GrownUpsButton");
  StepSeconds(0.5);
  ASSERT_EQ(TopScreen(), GrownUpCheck::Instance);
  // Kept across the wrong answer below, which relies on the check staying the same object and only
  // changing its sum.
  GrownUpCheck* check = GrownUpCheck::Instance;
  EXPECT_FALSE(FindComponent<engine::Button>("OkButton")->IsInteractable());  // nothing typed yet

  const int right = check->First() + check->Second();
  const std::string wrong = std::to_string(right + 1);
  // Typed by hand and not through Answer, which would press OK before the shown digits could be
  // read.
  for (char c : wrong) Tap(std::string("Digit") + c);
  EXPECT_EQ(FindComponent<engine::Text>("Answer")->text, wrong);
  Tap("OkButton");
  Step();
  EXPECT_EQ(TopScreen(), GrownUpCheck::Instance);
  EXPECT_EQ(GrownUpsCorner::Instance, nullptr);
  // A wrong answer also clears what was typed, so the next try starts from the question mark and
  // not from old digits.
  EXPECT_EQ(check->Typed(), "");
  EXPECT_EQ(FindComponent<engine::Text>("Answer")->text, "?");
  StepSeconds(1);  // the shake ends where the box stood
  EXPECT_EQ(Find("Box")->anchoredPosition.x, 0);

  // The new sum, mistyped and mended with delete.
  const int next = check->First() + check->Second();
  // If delete did nothing, the 9 would stay in front: 942 instead of 42, and the corner would stay
  // shut.
  Tap("Digit9");
  Tap("DeleteButton");
  Answer(next);
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), GrownUpsCorner::Instance);
  EXPECT_EQ(GrownUpCheck::Instance, nullptr);
}

// Two numbers past the fingers whose ones carry: never a sum a young child knows by heart.
TEST_F(GrownUpsTest, EverySumCarriesAndNeedsMoreThanFingers) {
  Tap("GrownUpsButton");
  StepSeconds(0.5);
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 60; ++i) {
    GrownUpCheck* check = GrownUpCheck::Instance;
    ASSERT_NE(check, nullptr);
    // Read anew on each round, because the wrong answer at the end of the round before has drawn
    // another sum.
    const int a = check->First(), b = check->Second();
    EXPECT_GE(a, 11);
    EXPECT_GE(b, 11);
    EXPECT_LE(a + b, 99);
    // For example 17 + 25: 7 + 5 = 12 carries. 20 + 19 would not pass, as 0 + 9 stays below ten,
    // so a zero in the ones is ruled out as well.
    EXPECT_GE(a % 10 + b % 10, 10) << a << " + " << b;
    EXPECT_NE(a % 10, 0);
    EXPECT_EQ(FindComponent<engine::Text>("Sum")->text, std::to_string(a) + " + " + std::to_string(b) + " =");
    seen.insert({a, b});
    // Zero can't be right, since both numbers are at least 11. It keeps the check open and brings
    // the next sum.
    Answer(0);  // always wrong
  }
  // Sixty draws may repeat themselves, so the test asks only for more than 20 different pairs.
  EXPECT_GT(seen.size(), 20u);  // chosen at random, not from a short list
}

TEST_F(GrownUpsTest, BackAlwaysLeaves) {
  enum class Way { BackKey, CloseButton, BesideTheBox };
  for (Way way : {Way::BackKey, Way::CloseButton, Way::BesideTheBox}) {
    // The trace shows the way as a number: 0 is the back key, 1 the close button, 2 a tap beside
    // the box.
    SCOPED_TRACE(int(way));
    Tap("GrownUpsButton");
    StepSeconds(0.5);  // the box has sprung
    ASSERT_EQ(TopScreen(), GrownUpCheck::Instance);
    Tap("Digit4");  // halfway through an answer
    // The point (30, 30) lies near the window's corner, outside the box in the middle. The
    // half-typed answer must not hold up any of the three ways.
    if (way == Way::BackKey) BackKey();
    else if (way == Way::CloseButton) Tap("CloseButton");
    else Tap(30, 30);
    StepSeconds(0.3);
    EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
  }
  // And out of the corner itself.
  EnterCorner();
  Tap("BackButton");
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
  // Leaving closes the corner for good, so the second way out has to pass the check again with a
  // new sum.
  EnterCorner();
  BackKey();
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
}

TEST_F(GrownUpsTest, WithoutAFilePickerTheCornerSaysToDropTheFile) {
  EnterCorner();
  EXPECT_FALSE(Find("DropHint")->activeSelf());
  for (const char* button : {"RestoreButton", "OpenButton"}) {
    SCOPED_TRACE(button);
    Tap(button);
    Step();
    EXPECT_TRUE(Find("DropHint")->activeSelf());
    // The hint appears within the corner; no other screen opens over it.
    EXPECT_EQ(TopScreen(), GrownUpsCorner::Instance);
  }
}

// The bar fills a slice each frame and the screen stays alive; Cancel stops the task.
TEST_F(GrownUpsTest, ProgressFillsFrameByFrameAndCancelStopsTheTask) {
  auto owned = std::make_unique<SlowTask>(100, storyfiles::Report{});
  // The pointer is taken before the task is moved into the screen, which owns it from then on. It
  // is read again after Cancel, so the screen must keep the stopped task until it is closed.
  SlowTask* task = owned.get();
  StoryFileMenu::Run(std::move(owned), StoryFileMenu::Kind::Import, "/somewhere/big.storystage");
  Step();
  ASSERT_EQ(TopScreen(), StoryFileMenu::Instance);
  EXPECT_TRUE(Find("Working")->activeSelf());
  EXPECT_FALSE(Find("Done")->activeSelf());
  // The bar's width is its right anchor, a share from 0 to 1 of the space it can fill.
  const float before = Find("Fill")->anchorMax.x;
  Step(10);
  EXPECT_GT(Find("Fill")->anchorMax.x, before);
  EXPECT_LT(Find("Fill")->anchorMax.x, 1);
  // One slice of the hundred is 0.01, so the bar may be up to two slices away from the task.
  EXPECT_NEAR(Find("Fill")->anchorMax.x, task->Progress(), 0.02f);
  const int done = task->Done();
  EXPECT_GT(done, 5);

  Tap("CancelButton");
  Step(3);
  EXPECT_TRUE(task->Cancelled());
  // Fewer than all the slices shows that Cancel ended the task and that it did not simply run to
  // its end.
  EXPECT_LT(task->Done(), 100);
  EXPECT_FALSE(StoryFileMenu::Busy());
  EXPECT_TRUE(Find("Done")->activeSelf());
  // rfind from position 0 finds the word only at the very start, so this tests how the sentence
  // begins and leaves the rest open.
  EXPECT_EQ(CaptionText().rfind("Stopped.", 0), 0u) << CaptionText();
  Tap("OkButton");
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
}

// What came in, what came as a copy and what was skipped, each in its row by its picture, the
// reasons in the sentence; scenes and tiles come with their stories and backgrounds unshown.
TEST_F(GrownUpsTest, TheResultShowsEachItemInItsRow) {
  // Real characters and a real story, since the rows look up their pictures in the store by guid.
  auto kitty = UserCharacter("Kitty");
  auto robo = UserCharacter("Robo");
  auto story = MakeStory("Space Trip", {kitty->guid}, false, 1);
  using Outcome = storyfiles::Item::Outcome;
  storyfiles::Report report;
  report.items = {
      {data::DocumentKind::Character, kitty->guid, "Kitty", Outcome::Added, ""},
      {data::DocumentKind::Scene, story->scenes[0], "Scene 1", Outcome::Added, ""},
      {data::DocumentKind::Character, robo->guid, "Robo", Outcome::Copied, ""},
      {data::DocumentKind::Background, FirstBackground(), "Meadow", Outcome::Skipped, "the same as yours"},
      {data::DocumentKind::Tile, data::Guid::NewGuid(), "", Outcome::Failed, "a picture of the wrong size"},
      {data::DocumentKind::Story, story->guid, "Space Trip", Outcome::Added, ""},
  };
  StoryFileMenu::Run(std::make_unique<SlowTask>(3, report), StoryFileMenu::Kind::Import, "/x/trip.storystage");
  StepSeconds(0.5);
  ASSERT_TRUE(Find("Done")->activeSelf());
  // The scene came in too but gets no picture, so this row is shorter than the count of three in
  // the sentence.
  EXPECT_EQ(RowNames(StoryFileMenu::CameIn), (std::vector<std::string>{"Kitty", "Space Trip"}));
  EXPECT_EQ(RowNames(StoryFileMenu::Copied), (std::vector<std::string>{"Robo"}));
  // The failed tile stands among the skipped ones and, having no name, shows an empty one.
  EXPECT_EQ(RowNames(StoryFileMenu::Skipped), (std::vector<std::string>{"Meadow", ""}));
  EXPECT_EQ(StoryFileMenu::Instance->RowPictures(StoryFileMenu::CameIn)[0]->FindDeep("Picture")
                ->GetComponent<engine::Image>()->texture,
            Store().GetCharacterFrame(kitty->guid, 0));
  // The sentence counts each item: Kitty, the scene and the story make 3; Robo is the copy; Meadow
  // and the failed tile make 2, their reasons given in the report's order.
  EXPECT_EQ(CaptionText(), "3 came in, 1 as a copy, 2 skipped: the same as yours, a picture of the wrong size.");

  // A row with more than fit ends in "+N".
  StoryFileMenu::Close();
  Step();
  storyfiles::Report many;
  for (int i = 0; i < 12; ++i)
    many.items.push_back({data::DocumentKind::Character, kitty->guid, "K" + std::to_string(i), Outcome::Added, ""});
  StoryFileMenu::Run(std::make_unique<SlowTask>(1, many), StoryFileMenu::Kind::Import, "/x/many.storystage");
  StepSeconds(0.5);
  const auto names = RowNames(StoryFileMenu::CameIn);
  // The row holds five places. Twelve items leave four pictures and a last place that counts the
  // rest: 12 - 4 = 8.
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names.back(), "+8");
  EXPECT_EQ(CaptionText(), "12 came in.");
}

TEST_F(GrownUpsTest, ARefusedFileIsShownByItsPictureWithNothingChanged) {
  const std::string path = Documents() + "/holiday.storystage";
  { std::ofstream(path) << "this is no zip at all"; }
  // Must come before the drop, so that a file changed at any time while the refused one is read
  // would be listed.
  RecordChanges();
  Drop(path);
  // Ends for a refusal too: the story-file screen is then no longer busy, as the message has taken
  // its place.
  WaitForTask();
  ASSERT_EQ(TopScreen(), shell::MessageMenu::Instance);
  EXPECT_EQ(StoryFileMenu::Instance, nullptr);
  const auto seen = testing_support::DialogPicturesShown();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "holiday.storystage");
  EXPECT_NE(seen[0].picture, nullptr);
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"NoMark"}));
  EXPECT_FALSE(FindComponent<engine::Text>("Message")->text.empty());
  EXPECT_TRUE(ChangedFiles().empty());
  Tap("ConfirmButton");
  StepSeconds(0.3);
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
}

// Each refusal closes the story-file screen and says why under the file's picture; a file from a
// newer app says so.
TEST_F(GrownUpsTest, EachRefusalSaysWhyUnderTheFilesPicture) {
  using storyfiles::Refusal;
  struct Case {
    Refusal refusal;
    StoryFileMenu::Kind kind;
    const char* text;
  };
  // CannotWrite stands here twice because its sentence depends on the kind of task as well: an
  // import had no room, an export could not be saved.
  const Case cases[] = {
      {Refusal::NotAStoryFile, StoryFileMenu::Kind::Import, "This is not a story file."},
      {Refusal::Unsafe, StoryFileMenu::Kind::Import, "This file is not safe to open. Nothing was taken from it."},
      {Refusal::TooBig, StoryFileMenu::Kind::Import, "This file is too big to open."},
      {Refusal::Damaged, StoryFileMenu::Kind::Import, "This file is damaged. Nothing was taken from it."},
      {Refusal::Newer, StoryFileMenu::Kind::Import, "This file comes from a newer Story Stage. Update the app to open it."},
      {Refusal::CannotWrite, StoryFileMenu::Kind::Import, "There was no room to bring this in. Nothing was changed."},
      {Refusal::CannotWrite, StoryFileMenu::Kind::Export, "The file could not be saved."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    storyfiles::Report report;
    report.refusal = c.refusal;
    // Nothing is at this path, nor needs to be: SlowTask ignores it, and the dialog uses only the
    // last part as the picture's name.
    StoryFileMenu::Run(std::make_unique<SlowTask>(2, report), c.kind, "/far/away/Trip.storystage");
    StepSeconds(0.3);
    ASSERT_EQ(TopScreen(), shell::MessageMenu::Instance);
    EXPECT_EQ(StoryFileMenu::Instance, nullptr);
    EXPECT_EQ(FindComponent<engine::Text>("Message")->text, c.text);
    const auto seen = testing_support::DialogPicturesShown();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, "Trip.storystage");
    Tap("ConfirmButton");
    StepSeconds(0.3);
    // Each case starts from the main menu, so a dialog that stayed open would upset the one after
    // it.
    EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
  }
}

TEST_F(GrownUpsTest, AnExportWithNowhereToGoIsRefusedAsPictures) {
  ::unsetenv("XDG_DOCUMENTS_DIR");
  const char* home = std::getenv("HOME");
  // Copied at once, because the pointer from getenv may no longer hold once the environment
  // changes.
  const std::string keep = home ? home : "";
  ::unsetenv("HOME");
  auto story = MakeStory("Space Trip", {Premade("Leo")});
  StoryFileMenu::ShareStory(*story);
  Step();
  // Put back before the first ASSERT, which would leave the test on failure and keep HOME unset
  // for the tests after it. The documents variable needs no such care: TearDown restores it.
  if (!keep.empty()) ::setenv("HOME", keep.c_str(), 1);
  ASSERT_EQ(TopScreen(), shell::MessageMenu::Instance);
  EXPECT_EQ(FindComponent<engine::Text>("Message")->text, "The file could not be saved.");
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"NoMark"}));
}

// The names a child types become file names in the folder, never a way out of it.
TEST_F(GrownUpsTest, ExportNamesAreSafeFileNamesInTheFolder) {
  const std::string folder = Documents() + "/Story Stage";
  struct Case {
    const char* name;
    const char* file;
  };
  // Slashes go, a dot between letters becomes a space, and letters outside ASCII are dropped, so
  // "Ünïcode ☆" keeps only "ncode", without the space before the star. A name with nothing left
  // becomes "Story".
  const Case cases[] = {
      {"Space Trip", "Space Trip.storystage"},
      {"../../etc/passwd", "etcpasswd.storystage"},
      {"/tmp/x", "tmpx.storystage"},
      {"..", "Story.storystage"},
      {"A.B", "A B.storystage"},
      {"", "Story.storystage"},
      {"Ünïcode ☆", "ncode.storystage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StoryFileMenu::ExportPath(folder, c.name), folder + "/" + c.file);
  }
  fs::create_directories(folder);
  { std::ofstream(folder + "/Space Trip.storystage") << "taken"; }
  { std::ofstream(folder + "/Space Trip 2.storystage") << "taken"; }
  // A taken name is not written over. The numbers start at 2, and with the plain name and 2 both
  // taken, 3 is the first one free.
  EXPECT_EQ(StoryFileMenu::ExportPath(folder, "Space Trip"), folder + "/Space Trip 3.storystage");
}

}  // namespace
