// The three dialogs, driven through their real templates and controls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/DialogTemplates.h"
#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Graphic.h"
#include "engine/Text.h"
#include "shell/ColorSelectMenu.h"
#include "shell/ConfirmMenu.h"
#include "shell/MainMenu.h"
#include "shell/MessageMenu.h"
#include "support/AppTest.h"
#include "support/DialogPicturesSeen.h"
#include "support/EventLog.h"

using testing_support::AppTest;

namespace {

// Every test starts with the main menu as the only entry on the screen stack, so a stack size of 1
// means that no dialog is left and 2 means that exactly one screen lies over the menu.
class ShellDialogs : public AppTest {
 protected:
  std::string TextOf(const std::string& name) {
    auto* text = FindComponent<engine::Text>(name);
    return text ? text->text : "<none>";
  }
  std::string LabelOf(const std::string& button) {
    engine::Element* e = Find(button);
    auto* text = e ? e->GetComponentInChildren<engine::Text>(true) : nullptr;
    return text ? text->text : "<none>";
  }
  // What the confirm action saw when it ran.
  struct Seen {
    // The defaults are the failing answers: if the action never runs, stackSize stays -1 and
    // dialogOnStack stays true, so neither can pass for a dialog that closed properly.
    int runs = 0;
    int stackSize = -1;
    bool dialogOnStack = true;
  };
  // The action samples the stack at the moment it runs, which a check after the tap could not tell
  // apart from a later state. It holds a reference, so the Seen must outlive the dialog that keeps
  // the action.
  std::function<void()> Recorder(Seen& seen) {
    return [&seen] {
      ++seen.runs;
      seen.stackSize = StackSize();
      // Cleared before the scan, because the loop only ever sets it to true and the default would
      // otherwise remain.
      seen.dialogOnStack = false;
      for (auto& m : Manager()->menuStack)
        if (m.get() == shell::ConfirmMenu::Instance) seen.dialogOnStack = true;
    };
  }
};

TEST_F(ShellDialogs, ConfirmShowsItsTextsOverTheVisibleScreen) {
  shell::ConfirmMenu::Show("Are you sure you want to cancel story creation?", "Yes", "No", [] {});
  Step();
  ASSERT_NE(shell::ConfirmMenu::Instance, nullptr);
  EXPECT_EQ(TopScreen(), shell::ConfirmMenu::Instance);
  EXPECT_EQ(TextOf("Message"), "Are you sure you want to cancel story creation?");
  EXPECT_EQ(LabelOf("ConfirmButton"), "Yes");
  EXPECT_EQ(LabelOf("CancelButton"), "No");
  EXPECT_TRUE(shell::MainMenu::Instance->element()->activeSelf());
  // One above the menu's order draws the dialog over it, while the menu itself stays active and
  // visible behind.
  EXPECT_EQ(shell::ConfirmMenu::Instance->canvas()->sortingOrder,
            shell::MainMenu::Instance->canvas()->sortingOrder + 1);
}

TEST_F(ShellDialogs, ConfirmRunsTheActionAfterTheDialogClosed) {
  Seen seen;
  shell::ConfirmMenu::Show("Are you sure you want to delete this story?", "Yes", "Cancel", Recorder(seen));
  Step();
  Tap("ConfirmButton");
  EXPECT_EQ(seen.runs, 1);
  // Only the menu was left when the action ran, so the dialog leaves the stack first and its
  // action runs second. The instance pointer is checked only after the next frame.
  EXPECT_EQ(seen.stackSize, 1);
  EXPECT_FALSE(seen.dialogOnStack);
  Step();
  EXPECT_EQ(shell::ConfirmMenu::Instance, nullptr);
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
  // Counted again after the extra frame, to catch an action that is run a second time while the
  // dialog finishes closing.
  EXPECT_EQ(seen.runs, 1);
}

TEST_F(ShellDialogs, ActionOpeningAnotherDialogPutsItOnAStackWithoutTheFirst) {
  shell::ConfirmMenu::Show("Are you sure you want to remove this character from the story?", "Yes", "Cancel",
                           [] { shell::MessageMenu::Show("Cannot remove character that is in a scene.", "OK"); });
  Step();
  Tap("ConfirmButton");
  Step();
  // The menu and the message make 2; a confirmation still on the stack beneath the message would
  // make it 3.
  EXPECT_EQ(StackSize(), 2);
  EXPECT_EQ(TopScreen(), shell::MessageMenu::Instance);
  EXPECT_EQ(shell::ConfirmMenu::Instance, nullptr);
  EXPECT_EQ(TextOf("Message"), "Cannot remove character that is in a scene.");
}

TEST_F(ShellDialogs, CancelAndBackRunNothing) {
  struct Way {
    const char* name;
    bool backKey;
  };
  // Both ways run in the same app, so each pass has to bring the stack back to 1 for the next one
  // to start from the menu alone.
  for (const Way way : {Way{"cancel button", false}, Way{"back key", true}}) {
    SCOPED_TRACE(way.name);
    Seen seen;
    shell::ConfirmMenu::Show("Are you sure you want to clear all commands?", "Yes", "Cancel", Recorder(seen));
    Step();
    if (way.backKey)
      BackKey();
    else
      Tap("CancelButton");
    Step();
    EXPECT_EQ(seen.runs, 0);
    EXPECT_EQ(shell::ConfirmMenu::Instance, nullptr);
    EXPECT_EQ(StackSize(), 1);
    // The back key must be used up by the dialog; if it also reached the menu beneath, it could
    // count as a wish to leave the app.
    EXPECT_FALSE(engine::App::QuitRequested());
  }
}

TEST_F(ShellDialogs, TwoConfirmationsRunEachActionOnce) {
  Seen first, second;
  shell::ConfirmMenu::Show("Are you sure you want to delete this scene?", "Yes", "Cancel", Recorder(first));
  Step();
  Tap("ConfirmButton");
  Step();
  shell::ConfirmMenu::Show("Are you sure you want to delete this scene?", "Yes", "Cancel", Recorder(second));
  Step();
  Tap("ConfirmButton");
  Step();
  // An action left over from the first dialog would run again on the second confirmation and make
  // this 2.
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(second.runs, 1);
  EXPECT_EQ(StackSize(), 1);
}

TEST_F(ShellDialogs, ConfirmShownAgainWhileOpenRunsOnlyTheLatestAction) {
  Seen first, second;
  shell::ConfirmMenu::Show("Are you sure you want to delete this character?", "Yes", "Cancel", Recorder(first));
  Step();
  shell::ConfirmMenu::Show("Are you sure you want to delete this background?", "Yes", "Cancel", Recorder(second));
  Step();
  // Showing it again reuses the open dialog: its text and action are replaced, and no second entry
  // is pushed, which would make this 3.
  EXPECT_EQ(StackSize(), 2);
  EXPECT_EQ(TextOf("Message"), "Are you sure you want to delete this background?");
  Tap("ConfirmButton");
  Step();
  EXPECT_EQ(first.runs, 0);
  EXPECT_EQ(second.runs, 1);
  EXPECT_EQ(StackSize(), 1);
  EXPECT_EQ(shell::ConfirmMenu::Instance, nullptr);
}

TEST_F(ShellDialogs, TwoTapsInOneSlowFrameConfirmOnce) {
  // A slow frame can bring both taps of a double tap at once; the dialog is closing after the
  // first and must not take the second.
  Seen seen;
  shell::ConfirmMenu::Show("Are you sure you want to delete this character?", "Yes", "Cancel", Recorder(seen));
  // The box's spring lasts 0.25 seconds, so after half a second the button is at rest and its
  // centre can be measured.
  StepSeconds(0.5);
  engine::Element* yes = Find("ConfirmButton");
  ASSERT_NE(yes, nullptr);
  // The point is taken once, before the first tap, so the second tap lands on the same spot
  // whatever the first did to the dialog.
  const engine::Vec2 at = yes->WorldRect().center();
  // No frame is stepped between the two taps; a Step here would let the dialog finish closing and
  // the test would no longer cover the double tap.
  for (int tap = 0; tap < 2; ++tap) {
    app().Press(at.x, at.y);
    app().Release();
  }
  Step();
  Step();
  EXPECT_EQ(seen.runs, 1);
  EXPECT_EQ(StackSize(), 1);
}

TEST_F(ShellDialogs, BoxSpringsAndSettlesAtItsSize) {
  shell::ConfirmMenu::Show("Are you sure you want to delete this tile frame?", "Yes", "Cancel", [] {});
  engine::Element* box = Find("Box");
  ASSERT_NE(box, nullptr);
  // Starting at the resting scale means that a box which never grows leaves this at 1 and fails
  // the check for more than 1.01.
  float largest = 1;
  for (int i = 0; i < 10; ++i) {
    Step();
    largest = std::max(largest, box->localScale.x);
  }
  EXPECT_GT(largest, 1.01f);
  // The punch adds at most 0.1 to the scale of 1; the last 0.0001 allows for float rounding.
  EXPECT_LE(largest, 1.1001f);
  StepSeconds(0.3);
  EXPECT_EQ(box->localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(ShellDialogs, EachDialogSpringsItsPartByItsOwnPunch) {
  struct Case {
    const char* name;
    std::function<void()> show;
    const char* part;
    // The x part must not be zero, since the test divides by it to find k.
    engine::Vec3 punch;
    double duration;
  };
  const Case cases[] = {
      {"confirm", [] { shell::ConfirmMenu::Show("Are you sure you want to delete this tile frame?", "Yes", "Cancel", [] {}); },
       "Box", {0.1f, 0.1f, 0.1f}, 0.25},
      {"message", [] { shell::MessageMenu::Show("Cannot replace character that is in a scene.", "OK"); }, "Box",
       {0.1f, 0.1f, 0.1f}, 0.25},
      {"colour", [] { shell::ColorSelectMenu::Show(); }, "Palette", {0.1f, 0.05f, 0}, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show();
    engine::Element* part = Find(c.part);
    ASSERT_NE(part, nullptr);
    // Every frame the scale is 1 + k * punch for one k with |k| <= 1: the punch's direction
    // and size, whatever its wave.
    bool moved = false;
    // The small subtraction keeps rounding noise from adding a frame: with frames of 1/60 second,
    // 0.25 seconds is 15 frames, and a quotient of 15.0000001 would otherwise round up to 16.
    const int frames = int(std::ceil(c.duration / testing_support::HeadlessApp::DT - 1e-6));
    for (int i = 0; i < frames; ++i) {
      Step();
      const engine::Vec3 s = part->localScale;
      // k is read from x and must then explain y and z. For the colour dialog an x scale of 1.08
      // gives k = 0.8, so y has to be 1.04 and z exactly 1, within the tolerance.
      const float k = (s.x - 1) / c.punch.x;
      EXPECT_LE(std::fabs(k), 1.0001f);
      EXPECT_NEAR(s.y - 1, k * c.punch.y, 1e-5f);
      EXPECT_NEAR(s.z - 1, k * c.punch.z, 1e-5f);
      // A part that never moves has k = 0 and meets every check above, so real movement has to be
      // seen at least once.
      moved = moved || std::fabs(k) > 0.01f;
    }
    EXPECT_TRUE(moved);
    Step();
    EXPECT_EQ(part->localScale, (engine::Vec3{1, 1, 1}));  // settled once its time is up
    BackKey();
    Step();
    EXPECT_EQ(StackSize(), 1);
  }
}

TEST_F(ShellDialogs, MessageShowsItsTextAndItsButtonCloses) {
  shell::MessageMenu::Show("Cannot delete a character that is used in a story", "OK");
  Step();
  EXPECT_EQ(TextOf("Message"), "Cannot delete a character that is used in a story");
  EXPECT_EQ(LabelOf("ConfirmButton"), "OK");
  Tap("ConfirmButton");
  Step();
  EXPECT_EQ(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
}

// Many stories in the way still fit: all that the row holds, else the first ones and "+N".
TEST_F(ShellDialogs, ARefusalShowsWhatFitsOfWhatStopsItAndCountsTheRest) {
  auto pictures = [](int others) {
    std::vector<shell::DialogPicture> out{{engine::EmptyPicture(), "Item"}};
    for (int i = 1; i <= others; ++i) out.push_back({engine::EmptyPicture(), "Story " + std::to_string(i)});
    return out;
  };
  struct Case {
    int others;
    std::vector<std::string> names;
    std::vector<std::string> marks;
    const char* more;
  };
  // The row has room for five. Four others and the item fill it; with five others the count takes
  // a place too, so three stories stay and "+2" stands for the other 5 - 3. Twelve others leave 12
  // - 3 = 9.
  const Case cases[] = {
      {0, {"Item"}, {"NoMark"}, ""},
      {2, {"Item", "Story 1", "Story 2"}, {"NoMark"}, ""},
      {4, {"Item", "Story 1", "Story 2", "Story 3", "Story 4"}, {"NoMark"}, ""},
      {5, {"Item", "Story 1", "Story 2", "Story 3"}, {"NoMark", "More"}, "+2"},
      {12, {"Item", "Story 1", "Story 2", "Story 3"}, {"NoMark", "More"}, "+9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.others);
    shell::MessageMenu::Show("Cannot delete a character that is used in a story", "OK", pictures(c.others));
    Step();
    EXPECT_EQ(TextOf("Message"), "Cannot delete a character that is used in a story");
    EXPECT_EQ(testing_support::DialogPictureNames(), c.names);
    EXPECT_EQ(testing_support::DialogMarksShown(), c.marks);
    if (*c.more) {
      EXPECT_EQ(TextOf("Count"), c.more);
    }
    // In row order: the item, its mark, the others, the count.
    engine::Element* row = Find("Pictures");
    ASSERT_NE(row, nullptr);
    float x = -1e9f;
    for (const auto& child : row->children()) {
      // Children that are hidden or about to be destroyed may still be in the list, and their old
      // positions would upset the order check.
      if (!child->activeSelf() || child->IsDestroying()) continue;
      // Each left edge must lie beyond the previous right edge, which proves both the order and
      // that nothing overlaps.
      EXPECT_GT(child->WorldRect().xMin(), x) << child->name;
      x = child->WorldRect().xMax();
    }
    BackKey();
    Step();
  }
}

TEST_F(ShellDialogs, ADialogWithoutPicturesKeepsItsPlainShapeAlsoWhenShownAgain) {
  shell::ConfirmMenu::Show("Are you sure you want to cancel story creation?", "Yes", "No", [] {});
  StepSeconds(0.5);
  engine::Element* box = Find("Box");
  ASSERT_NE(box, nullptr);
  // The plain size and text position are copied as the baseline, since the same box is resized by
  // the next call.
  const engine::Vec2 plain = box->sizeDelta;
  const engine::Rect plainText = Find("Message")->WorldRect();
  EXPECT_FALSE(Find("Pictures")->activeSelf());

  shell::ConfirmMenu::Show("Are you sure you want to delete this scene?", "Yes", "Cancel", [] {},
                           {{engine::EmptyPicture(), "Scene 1"}});
  StepSeconds(0.5);
  EXPECT_GT(Find("Box")->sizeDelta.y, plain.y);  // room for the pictures above the sentence
  // Y grows upwards here, so the sentence's top edge being under the pictures' bottom edge means
  // that the two do not overlap.
  EXPECT_LT(Find("Message")->WorldRect().yMax(), Find("Pictures")->WorldRect().yMin());
  EXPECT_EQ(testing_support::DialogPictureNames(), (std::vector<std::string>{"Scene 1"}));

  // Shown again while open, without pictures: as it was.
  shell::ConfirmMenu::Show("Are you sure you want to clear all commands?", "Yes", "Cancel", [] {});
  StepSeconds(0.5);
  EXPECT_EQ(Find("Box")->sizeDelta, plain);
  EXPECT_EQ(Find("Message")->WorldRect(), plainText);
  EXPECT_FALSE(Find("Pictures")->activeSelf());
  EXPECT_TRUE(testing_support::DialogPictureNames().empty());
}

TEST_F(ShellDialogs, ColourDialogSelectsTheTappedSwatch) {
  shell::ColorSelectMenu::Show();
  Step();
  ASSERT_NE(shell::ColorSelectMenu::Instance, nullptr);
  shell::ColorPalette* palette = shell::ColorSelectMenu::Instance->Palette();
  ASSERT_NE(palette, nullptr);
  const auto sky = content::SkyColors();
  ASSERT_GE(sky.size(), 16u);
  EXPECT_EQ(palette->colors(), sky);
  EXPECT_EQ(palette->SelectIndex(), 1);
  EXPECT_EQ(palette->SelectedColor(), sky[1]);

  // Watching starts after the dialog has opened with swatch 1 selected, so only the tap can be
  // logged.
  testing_support::EventLog events;
  events.Watch(palette->OnSelect, "select");
  Tap("Swatch6");
  EXPECT_EQ(events.Calls(), testing_support::Lines{"select(Palette)"});  // the palette is the sender
  EXPECT_EQ(palette->SelectIndex(), 6);
  EXPECT_EQ(palette->SelectedColor(), sky[6]);
  Step();
  EXPECT_TRUE(Find("Swatch6")->Find("Selected")->activeSelf());
  EXPECT_FALSE(Find("Swatch1")->Find("Selected")->activeSelf());
  EXPECT_EQ(TopScreen(), shell::ColorSelectMenu::Instance);  // choosing does not close

  // The size itself is the first index past the end and -1 the last before the start. Neither may
  // change the selection or raise another select event.
  palette->SetColorIndex(int(sky.size()));  // outside the list: ignored
  palette->SetColorIndex(-1);
  EXPECT_EQ(palette->SelectIndex(), 6);
  EXPECT_EQ(events.Entries().size(), 1u);
}

TEST_F(ShellDialogs, ColourDialogClosesThroughDoneBesideTheBoxAndBack) {
  struct Way {
    const char* name;
    int kind;  // 0 done button, 1 tap beside the box, 2 back key
  };
  for (const Way way : {Way{"done", 0}, Way{"beside", 1}, Way{"back", 2}}) {
    SCOPED_TRACE(way.name);
    shell::ColorSelectMenu::Show();
    Step();
    ASSERT_EQ(TopScreen(), shell::ColorSelectMenu::Instance);
    if (way.kind == 0) Tap("DoneButton");
    // These are screen coordinates, not a control's name; the point has to fall outside the box,
    // or the dialog would stay open.
    if (way.kind == 1) Tap(40, 40);
    if (way.kind == 2) BackKey();
    Step();
    EXPECT_EQ(shell::ColorSelectMenu::Instance, nullptr);
    EXPECT_EQ(StackSize(), 1);
  }
  EXPECT_FALSE(engine::App::QuitRequested());
}

TEST_F(ShellDialogs, TappingTheDimmedScreenDoesNotReachTheMenuBeneath) {
  StepSeconds(1);  // the menu's buttons have arrived
  shell::ConfirmMenu::Show("Are you sure you want to delete this background?", "Yes", "Cancel", [] {});
  Step();
  engine::Element* storiesButton = FindElement(shell::MainMenu::Instance->element(), "StoriesButton");
  ASSERT_NE(storiesButton, nullptr);
  const auto before = data::DataManager::OpenStory;
  Tap(FindElement(shell::MainMenu::Instance->element(), "NewStoryButton"));
  EXPECT_EQ(data::DataManager::OpenStory, before);  // the backdrop took the tap
  // Unlike the colour dialog, a confirmation stays open when the screen beside its box is tapped.
  EXPECT_EQ(TopScreen(), shell::ConfirmMenu::Instance);
}

}  // namespace
