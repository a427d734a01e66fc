// The cast choice: its cards and controls per mode, adding, swapping and removing characters
// (with the scene checks), and the ways out.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Text.h"
#include "library/AssetBrowser.h"
#include "library/CharacterEditor.h"
#include "library/CharacterSelect.h"
#include "library/StoryEditor.h"
#include "shell/ConfirmMenu.h"
#include "shell/MainMenu.h"
#include "shell/MessageMenu.h"
#include "support/AppTest.h"
#include "support/DialogPicturesSeen.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using library::AssetBrowser;
using library::CharacterSelect;
using testing_support::AppTest;
using namespace library_test;

namespace {

// Plays the cast choice by hand: a test opens the screen on a story, taps its cards and dialogs,
// and compares the story's character list with what is shown. Choices leave through the asset
// library, so picking means tapping a card on a second screen and coming back.
// DataManager::CharacterIndex links the two, holding the slot that the next pick fills. Taps and
// key presses are followed by steps, and the results are read after those frames have run.
class CharacterSelectTest : public AppTest {
 protected:
  CharacterSelect* screen() { return CharacterSelect::Instance; }
  // OpenStory is set before Show, as the library the choice opens depends on that shared state
  // too. With `initial` true and an empty cast, the library is already on top after the step, so a
  // test can't count on screen() being the top screen.
  void Open(const data::StoryPtr& story, bool initial) {
    DataManager::OpenStory = story;
    CharacterSelect::Show(story, initial);
    Step();
  }
  // Returns a bare pointer that the screen's list owns, and an index past the end throws. After a
  // removal the same index can mean another character, so a test that follows one card holds a Ref
  // instead.
  shell::FileIcon* Card(size_t i) { return screen()->Cards().at(i).get(); }
  // Hidden here means inactive and still in the tree: the result of Find is dereferenced without a
  // check, so the button has to exist even when it is expected not to show.
  bool FinishedShown() { return Find("FinishedButton")->activeSelf(); }
  bool AddShown() { return Find("AddCard")->activeSelf(); }
  // Picks the character of that name in the library the choice opened.
  void Pick(const std::string& name) {
    // A failed ASSERT leaves only this helper. The calling test goes on, so its own checks after
    // Pick still run and may fail as well.
    ASSERT_NE(AssetBrowser::Instance, nullptr);
    shell::FileIcon* card = CardNamed(AssetBrowser::Instance->Cards(), name);
    ASSERT_NE(card, nullptr) << name;
    // The card may lie off screen in its row. Reveal moves the row, and the step is needed before
    // the tap because the new position shows from the next frame.
    Reveal(card->element());
    Step();
    Tap(card->SelectButton()->element());
    Step();
  }
};

TEST_F(CharacterSelectTest, FinishedShowsInTheInitialSelectionOnceTheStoryHasACharacter) {
  auto story = std::make_shared<data::StoryData>();
  story->guid = data::Guid::NewGuid();
  story->name = "New Story";
  Open(story, true);
  // A new story opens on the choice of its first character; back from it, no Finished yet.
  ASSERT_NE(library::AssetBrowser::Instance, nullptr);
  // The slot to fill equals the size of the cast: with no characters it is 0.
  EXPECT_EQ(DataManager::CharacterIndex, 0);
  BackKey();
  Step();
  ASSERT_EQ(TopScreen(), screen());
  EXPECT_FALSE(FinishedShown());
  Tap("AddCard");
  Step();
  Pick("Kitty");
  EXPECT_EQ(TopScreen(), screen());
  ASSERT_EQ(screen()->Cards().size(), 1u);
  EXPECT_TRUE(FinishedShown());

  // Editing an existing story never shows it.
  CharacterSelect::Close();
  Step();
  // This story has a character too, so the `initial` flag alone accounts for the button staying
  // hidden.
  Open(MakeStory("Tale", {Premade("Leo")}), false);
  EXPECT_FALSE(FinishedShown());
}

TEST_F(CharacterSelectTest, RemovingOneOfTwoKeepsFinishedInTheInitialSelection) {
  auto story = MakeStory("Tale", {Premade("Leo"), Premade("Mia")});
  Open(story, true);
  ASSERT_TRUE(FinishedShown());
  Tap(Card(0)->DeleteButton()->element());
  Step();
  Tap("ConfirmButton");
  // Leaves time for the removal to play out before the cards are counted. The story's list and the
  // card count are both checked, since one could change without the other.
  StepSeconds(1.5);
  EXPECT_EQ(story->characters, std::vector<data::Guid>{Premade("Mia")});
  EXPECT_TRUE(FinishedShown());
  EXPECT_EQ(screen()->Cards().size(), 1u);
}

TEST_F(CharacterSelectTest, TheAddCardHidesAtFourAndShowsAgainAfterARemoval) {
  // Four characters fill the cast, which is what hides the add card; the test removes the last one
  // to free a slot.
  auto story = MakeStory("Tale", {Premade("Leo"), Premade("Mia"), Premade("Kitty"), Premade("Bolt")});
  Open(story, false);
  EXPECT_FALSE(AddShown());
  Tap(Card(3)->DeleteButton()->element());
  Step();
  Tap("ConfirmButton");
  Step();
  EXPECT_TRUE(AddShown());
  Tap("AddCard");
  Step();
  // Three characters are left in slots 0 to 2, so the next one goes to slot 3.
  EXPECT_EQ(DataManager::CharacterIndex, 3);
}

TEST_F(CharacterSelectTest, ASwapAfterARemovalFillsTheSlotTheCharacterHoldsNow) {
  const data::Guid a = Premade("Leo"), b = Premade("Mia"), c = Premade("Kitty");
  auto story = MakeStory("Tale", {a, b, c});
  Open(story, false);
  // Holds on to Kitty's card itself, since its index changes from 2 to 1 once Leo is gone. The Ref
  // can also be tested afterwards to show that the card outlived the removal.
  engine::Ref<shell::FileIcon> last = Card(2);
  Tap(Card(0)->DeleteButton()->element());
  Step();
  Tap("ConfirmButton");
  StepSeconds(1.5);
  ASSERT_TRUE(last);
  Tap(last->SelectButton()->element());
  Step();
  Tap("ConfirmButton");
  Step();
  // The slot has to be worked out when the swap is asked for. A card that kept its first slot
  // would give 2, which is past the end of the two characters left.
  EXPECT_EQ(DataManager::CharacterIndex, 1);
  Pick("Bolt");
  EXPECT_EQ(story->characters, (std::vector<data::Guid>{b, Premade("Bolt")}));
}

// A character the story already has, picked again by adding or by swapping any card: the
// cast stays as it was and the choice shows where that character is.
TEST_F(CharacterSelectTest, PickingACharacterAlreadyInTheCastShowsItsCardBouncing) {
  const data::Guid leo = Premade("Leo"), mia = Premade("Mia");
  struct Case {
    const char* how;
    int card;  // the card swapped, or -1 for the add card
    const char* picked;
    size_t shown;  // the card marked
  };
  // The cast is Leo in slot 0 and Mia in slot 1. Swapping card 1 for Leo marks card 0, where Leo
  // already stands, and not the card that was tapped; swapping Mia for herself marks card 1.
  const Case cases[] = {
      {"added again", -1, "Leo", 0},
      {"swapped in for another", 1, "Leo", 0},
      {"swapped for itself", 1, "Mia", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto story = MakeStory("Tale", {leo, mia});
    Open(story, false);
    // Adding opens the library at once, while a swap first asks and needs the confirm tap before
    // there is a library to pick from.
    if (c.card < 0) {
      Tap("AddCard");
    } else {
      Tap(Card(size_t(c.card))->SelectButton()->element());
      Step();
      Tap("ConfirmButton");
    }
    Step();
    Pick(c.picked);
    EXPECT_EQ(TopScreen(), screen());
    EXPECT_EQ(story->characters, (std::vector<data::Guid>{leo, mia}));
    ASSERT_EQ(screen()->Cards().size(), 2u);
    // Checks both cards, so that a mark on the wrong card fails as surely as a missing one.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(Card(i)->IsSelected(), i == c.shown) << i;
    // Three frames land inside the bounce, where the scale differs from 1. One second later it
    // must be exactly back, or the card would stay the wrong size.
    Step(3);
    EXPECT_NE(Card(c.shown)->element()->localScale.x, 1.0f);  // on its way up and down
    StepSeconds(1);
    EXPECT_FLOAT_EQ(Card(c.shown)->element()->localScale.x, 1.0f);
    CharacterSelect::Close();
    Step();
  }

  // A character new to the story marks nothing.
  auto story = MakeStory("Tale", {leo});
  Open(story, false);
  Tap("AddCard");
  Step();
  Pick("Mia");
  ASSERT_EQ(screen()->Cards().size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_FALSE(Card(i)->IsSelected()) << i;
}

TEST_F(CharacterSelectTest, ACharacterPlacedInASceneCanNeitherBeSwappedNorRemoved) {
  const data::Guid placed = Premade("Leo"), resting = Premade("Mia");
  auto story = MakeStory("Tale", {placed, resting});
  // Leo stands in the first and third scenes. The second has him only as an unplaced entry in its
  // actor data, so the refusal must leave it out.
  auto scene = AddScene(story, FirstBackground(), {{placed, {2, 2}}});
  AddScene(story, FirstBackground());
  data::ScenePtr third = AddScene(story, Store().PremadeBackgrounds.at(1)->guid, {{placed, {8, 1}}});
  // Gives Mia a command list, empty but present, without placing her on the grid. Having actor
  // data must not block her removal; only standing in a scene does.
  scene->actorData[resting].commands = std::vector<data::CommandData>{};
  Open(story, false);
  // The refusal shows the character and the scenes it stands in, which is where to fix it.
  struct Way {
    engine::Button* button;
    const char* refusal;
  };
  // Both buttons are fetched before the first refusal, so the cards have to survive it for the
  // second round to tap a live button.
  for (const Way way : {Way{Card(0)->SelectButton(), "Cannot replace character that is in a scene."},
                        Way{Card(0)->DeleteButton(), "Cannot remove character that is in a scene."}}) {
    SCOPED_TRACE(way.refusal);
    Tap(way.button->element());
    Step();
    ASSERT_NE(shell::MessageMenu::Instance, nullptr);
    EXPECT_EQ(FindComponent<engine::Text>("Message")->text, way.refusal);
    EXPECT_EQ(testing_support::DialogPictureNames(), (std::vector<std::string>{"Leo", "Scene 1", "Scene 3"}));
    const auto seen = testing_support::DialogPicturesShown();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].picture, Store().GetCharacterFrame(placed, 0));
    // The expected picture is drawn anew here, so it is compared by its pixels and not as the same
    // object.
    EXPECT_TRUE(testing_support::SamePixels(seen[2].picture, Store().CreateSceneTexture(*third)));
    BackKey();
    Step();
  }
  EXPECT_EQ(story->characters.size(), 2u);

  // The questions show the character beside the picture of the button that asked.
  Tap(Card(1)->SelectButton()->element());
  Step();
  EXPECT_EQ(FindComponent<engine::Text>("Message")->text, "Are you sure you want to replace this character?");
  EXPECT_EQ(testing_support::DialogPictureNames(), (std::vector<std::string>{"Mia"}));
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"SwapMark"}));
  // Leaves the question unanswered, so Mia keeps her slot and card 1 can be used for the removal
  // below.
  BackKey();
  Step();

  // One with actor data but not on the grid goes, and its actor data with it.
  Tap(Card(1)->DeleteButton()->element());
  Step();
  EXPECT_EQ(testing_support::DialogPictureNames(), (std::vector<std::string>{"Mia"}));
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"DeleteMark"}));
  Tap("ConfirmButton");
  Step();
  EXPECT_EQ(story->characters, std::vector<data::Guid>{placed});
  EXPECT_FALSE(scene->actorData.Contains(resting));
  EXPECT_TRUE(scene->actorData.Contains(placed));
}

TEST_F(CharacterSelectTest, AStoredStorysCastChangeIsSavedWhenTheAppGoesAway) {
  const data::Guid leo = Premade("Leo"), mia = Premade("Mia");
  auto story = MakeStory("Tale", {leo, mia});
  auto scene = AddScene(story, FirstBackground());
  Open(story, false);
  Tap(Card(1)->DeleteButton()->element());
  Step();
  Tap("ConfirmButton");
  Step();
  // The removal has changed the story in memory, while its file still lists both characters.
  EXPECT_EQ(StoredStory(story->guid)->characters.size(), 2u);  // not yet
  SDL_Event away{};
  away.type = SDL_APP_TERMINATING;
  // Hands the event straight to the engine, with no step after it: the saving has to happen while
  // the event is handled, as the app may get no further frame.
  app().engine().HandleEvent(away);
  EXPECT_EQ(StoredStory(story->guid)->characters, std::vector<data::Guid>{leo});
  // The scene has its own file, so the removal must reach that one too, or the stored scene would
  // keep an entry for a character the story no longer has.
  EXPECT_FALSE(StoredScene(scene->guid)->actorData.Contains(mia));
}

TEST_F(CharacterSelectTest, ABuiltInCardHasNoEditButtonAUserCardOpensTheEditor) {
  auto kitty = UserCharacter("Kitty");
  Open(MakeStory("Tale", {Premade("Leo"), kitty->guid}), false);
  EXPECT_FALSE(Card(0)->EditButton()->element()->activeSelf());
  EXPECT_FALSE(Card(0)->DuplicateButton()->element()->activeSelf());
  Tap(Card(1)->EditButton()->element());
  Step();
  ASSERT_NE(library::CharacterEditor::Instance, nullptr);
  // Compares pointers, so the editor must hold the same character object and not an equal copy.
  EXPECT_EQ(library::CharacterEditor::Instance->OpenCharacter(), kitty);
}

TEST_F(CharacterSelectTest, BackAsksDuringTheInitialSelectionTheBackKeyDoesNot) {
  auto story = MakeStory("Tale", {Premade("Leo")});
  Open(story, true);
  Tap("BackButton");
  Step();
  ASSERT_NE(shell::ConfirmMenu::Instance, nullptr);
  EXPECT_EQ(FindComponent<engine::Text>("Message")->text, "Are you sure you want to cancel story creation?");
  EXPECT_EQ(testing_support::DialogPictureNames(), (std::vector<std::string>{"Tale"}));  // the story begun
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"DeleteMark"}));
  // Declining has to lead back to the choice with the story still open, which lets the same screen
  // be left again by the key.
  Tap("CancelButton");  // "No"
  Step();
  EXPECT_EQ(TopScreen(), screen());
  BackKey();
  Step();
  EXPECT_EQ(TopScreen(), shell::MainMenu::Instance);
  // Shows that the key went straight to the main menu and left no question open behind it.
  EXPECT_EQ(shell::ConfirmMenu::Instance, nullptr);
}

TEST_F(CharacterSelectTest, FinishedOpensTheStoryEditorOnTheStoryAndStoresIt) {
  // Built by hand and not through MakeStory, which would save it. Its file therefore can't exist
  // before Finished is tapped, and finding it afterwards proves that the tap stored it.
  auto story = std::make_shared<data::StoryData>();
  story->guid = data::Guid::NewGuid();
  story->name = "New Story";
  story->characters = {Premade("Leo")};
  Open(story, true);
  Tap("FinishedButton");
  Step();
  ASSERT_NE(library::StoryEditor::Instance, nullptr);
  EXPECT_EQ(library::StoryEditor::Instance->Story(), story);
  EXPECT_EQ(DataManager::OpenStory, story);
  EXPECT_TRUE(Stored(StoryFile(story->guid)));
  // Passes when the choice is gone, and also when it is still there but out of its initial mode.
  EXPECT_FALSE(screen() && screen()->InitialSelect());
}

}  // namespace
