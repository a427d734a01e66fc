// Screenshots of the grown-ups' check, the corner, the licences, the story-file screen at work and its
// result at every look shape; each also checks the layout and the finger sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "grownups/GrownUpsFixture.h"
#include "library/LibraryTestData.h"
#include "support/LookTest.h"

using grownups::StoryFileMenu;
using namespace grownups_test;
using namespace library_test;

namespace {

// Each test starts from the main menu with its intro over, since the fixture's SetUp has already
// waited for it.
class GrownUpsLook : public testing_support::LookTest<GrownUpsFixture> {};

TEST_P(GrownUpsLook, MainMenuWithTheGrownUpsButton) {
  ExpectInsideCanvas("GrownUpsButton");
  Look("grownups_main_menu");
}

TEST_P(GrownUpsLook, Check) {
  Tap("GrownUpsButton");
  StepSeconds(0.5);
  Tap("Digit4");
  Tap("Digit2");
  StepSeconds(0.3);
  ExpectInsideCanvas("Box");
  Look("grownups_check");
}

TEST_P(GrownUpsLook, Corner) {
  // Names of very different lengths, to try the list's layout. The files must be there before the
  // corner opens, and their one letter of content makes them story files by name only.
  for (const char* name : {"Space Trip to the Moon and Back Again", "Backup", "Sea"}) {
    std::filesystem::create_directories(ExportFolder());
    std::ofstream(ExportFolder() + "/" + name + ".storystage") << "x";
  }
  EnterCorner();
  // With no file picker in the tests, this tap is what brings up the drop hint; until then it is
  // hidden.
  Tap("OpenButton");
  StepSeconds(0.5);
  ExpectInsideCanvas("DropHint");
  Look("grownups_corner");
}

TEST_P(GrownUpsLook, CornerWithReadingAloudOff) {
  EnterCorner();
  Tap("ReadAloudToggle");
  StepSeconds(0.3);
  ExpectInsideCanvas("ReadAloudToggle");
  Look("grownups_corner_read_aloud_off");
  Tap("ReadAloudToggle");  // the default back for the tests after
  Step();
}

TEST_P(GrownUpsLook, Notices) {
  EnterCorner();
  Tap("NoticesButton");
  StepSeconds(0.5);
  ExpectInsideCanvas("Page");
  Look("grownups_notices");
}

TEST_P(GrownUpsLook, Working) {
  // A thousand slices are far more than half a second of frames uses up, so the task is still
  // running when the picture is taken and its empty report is not shown.
  StoryFileMenu::Run(std::make_unique<SlowTask>(1000, storyfiles::Report{}), StoryFileMenu::Kind::Import, "/x.storystage");
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("grownups_working");
}

TEST_P(GrownUpsLook, Result) {
  auto kitty = UserCharacter("Kitty Cat");
  auto story = MakeStory("Space Trip to the Moon", {kitty->guid, Premade("Leo")}, false, 1);
  using Outcome = storyfiles::Item::Outcome;
  storyfiles::Report report;
  // Seven characters and the story below make eight items that came in, more than the row's five
  // places, so the picture includes the "+N" at its end.
  for (int i = 0; i < 7; ++i)
    report.items.push_back({data::DocumentKind::Character, kitty->guid, "Kitty Cat", Outcome::Added, ""});
  report.items.push_back({data::DocumentKind::Story, story->guid, "Space Trip to the Moon", Outcome::Added, ""});
  report.items.push_back({data::DocumentKind::Background, FirstBackground(), "Meadow", Outcome::Copied, ""});
  std::vector<int16_t> wave(8000);
  // A square wave that changes sign every 20 samples and grows louder over each 3000. The peak is
  // 2999 * 9 = 26991, which still fits an int16_t.
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = int16_t((i % 40 < 20 ? 1 : -1) * int(i % 3000) * 9);
  data::SoundPtr roar = data::DataManager::Instance->CreateSound(wave);
  report.items.push_back({data::DocumentKind::Sound, roar->guid, "Roar", Outcome::Copied, ""});
  report.items.push_back({data::DocumentKind::Character, Premade("Leo"), "Leo", Outcome::Skipped, "the same as yours"});
  // Two slices end well within the wait, so the screen has already turned from the bar to the
  // result.
  StoryFileMenu::Run(std::make_unique<SlowTask>(2, report), StoryFileMenu::Kind::Import, "/x.storystage");
  StepSeconds(0.6);
  ExpectInsideCanvas("Box");
  ExpectInsideCanvas("Caption");
  Look("grownups_result");
}

INSTANTIATE_TEST_SUITE_P(Windows, GrownUpsLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
