// Screenshots of the library and story screens at every look shape, for looking at; each also
// checks the screen's layout: its parts inside the canvas, no two controls overlapping.
#include <gtest/gtest.h>

#include <string>

#include "engine/Math.h"
#include "library/AssetBrowser.h"
#include "library/CharacterEditor.h"
#include "library/CharacterSelect.h"
#include "library/StoryBrowser.h"
#include "library/StoryEditor.h"
#include "support/AppTest.h"
#include "support/LookTest.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using testing_support::AppTest;
using namespace library_test;

namespace {

// Puts each library or story screen into a chosen state, waits for it to settle or stops it
// partway through a movement, and hands the frame to Look under a name of its own. The documents
// come from the store helpers, and the two user characters made in SetUp are shared by the tests.
// DataManager::OpenStory and OpenScene decide whether a library opens for browsing or for
// choosing, so tests set them before Show. The suite at the end runs every test once per window
// shape.
class LibraryLook : public testing_support::LookTest<AppTest> {
 protected:
  // The base SetUp has to come first, as the characters are made through the store it brings up.
  // Robo is made second and so gets a listing time one second after Kitty Cat's.
  void SetUp() override {
    AppTest::SetUp();
    StepSeconds(1);  // the main menu's intro
    kitty = UserCharacter("Kitty Cat", "Kitty");
    robo = UserCharacter("Robo", "Bolt");
  }
  data::CharacterPtr kitty, robo;
};

TEST_P(LibraryLook, CharacterLibrary) {
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.5);
  ExpectInsideCanvas("BackButton");
  ExpectInsideCanvas("Header");
  Look("library_characters");
}

// Names as long as typing lets them be, and longer ones a copy makes ("Copy of " before a
// full name): on two lines at a readable size, cut with an ellipsis beyond that.
TEST_P(LibraryLook, CharacterLibraryWithLongNames) {
  // The names differ in how they can break: 32 characters with spaces, 24 with no space at all, 24
  // with spaces, and a run of wide letters that needs the most room.
  UserCharacter("Copy of Copy of Princess Sparkle", "Mia");
  UserCharacter("Abcdefghijklmnopqrstuvwx", "Leo");
  UserCharacter("Princess Sparkle Rainbow", "Hoppy");
  UserCharacter("WWWWWWWWWWWWWWWWWWWWWWWW", "Ember");
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.5);
  Look("library_characters_long_names");
}

TEST_P(LibraryLook, CharacterLibraryInSelectMode) {
  auto story = MakeStory("Space Trip", {kitty->guid, Premade("Leo")});
  // An open story is what turns the same Show call into a choice for that story; CharacterLibrary
  // above leaves it unset and gets the browsing library.
  DataManager::OpenStory = story;
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.5);
  Look("library_characters_select");
}

TEST_P(LibraryLook, BackgroundLibrary) {
  library::AssetBrowser::Show(data::FileType::Background);
  StepSeconds(0.5);
  Look("library_backgrounds");
}

TEST_P(LibraryLook, BackgroundLibraryInSelectMode) {
  auto story = MakeStory("Space Trip", {kitty->guid});
  DataManager::OpenStory = story;
  // Choosing a background needs the open scene besides the open story, since the background
  // belongs to a scene.
  DataManager::OpenScene = AddScene(story, FirstBackground());
  library::AssetBrowser::Show(data::FileType::Background);
  StepSeconds(0.5);
  Look("library_backgrounds_select");
}

TEST_P(LibraryLook, DeleteMidAnimation) {
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.5);
  Tap(Find("DeleteButton"));
  StepSeconds(0.5);
  Tap("ConfirmButton");
  // Short on purpose, to catch the card while it is going. A wait long enough for the removal to
  // end would show only the finished row.
  StepSeconds(0.25);
  Look("library_characters_deleting");
}

// A background that two stories' scenes use, refused: the background, "no", those scenes.
TEST_P(LibraryLook, DeleteRefusedShowsWhatUsesIt) {
  // Works on a copy of a built-in background, saved like one a child made. The copy has its own
  // guid, so the scenes on it are told apart from those on built-in backgrounds.
  data::BackgroundPtr bg = Store().DuplicateBackground(*Store().PremadeBackgrounds.at(1));
  Store().SaveBackground(*bg);
  AddScene(MakeStory("Space Trip", {kitty->guid, robo->guid}), bg->guid, {{kitty->guid, {4, 2}}, {robo->guid, {8, 2}}});
  auto party = MakeStory("Kitty's Birthday Party", {kitty->guid});
  // This scene uses another background and must not appear among the reasons, although its story
  // has a second scene that does.
  AddScene(party, FirstBackground());
  AddScene(party, bg->guid, {{kitty->guid, {6, 3}}});
  library::AssetBrowser::Show(data::FileType::Background);
  StepSeconds(0.5);
  // Counts on the copy being the first card. If the order of the list changes, this taps another
  // background's button and the picture no longer shows the refusal.
  Tap(library::AssetBrowser::Instance->Cards()[0]->DeleteButton()->element());
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("library_delete_refused");
}

TEST_P(LibraryLook, Trash) {
  // Deletes through the store before the library opens, so the trash already holds two characters,
  // Robo and Dino, and no question or card animation comes into the picture.
  Store().DeleteCharacter(*robo);
  Store().DeleteCharacter(*UserCharacter("Dino", "Ember"));
  library::AssetBrowser::Show(data::FileType::Character);
  StepSeconds(0.3);
  ExpectInsideCanvas("TrashButton");
  Tap("TrashButton");
  StepSeconds(0.5);
  ExpectInsideCanvas("Box");
  Look("library_trash");
}

TEST_P(LibraryLook, CharacterEditor) {
  library::CharacterEditor::Show(kitty->guid);
  StepSeconds(0.6);
  ExpectInsideCanvas("NameEntry");
  ExpectInsideCanvas("Frame3");
  ExpectInsideCanvas("Stage");
  Look("library_character_editor");

  // Typing: the dots under the field show the room left.
  Tap("NameEntry");
  // The text starts with a space so that it reads on from the name: 9 characters of "Kitty Cat"
  // and 12 more make 21, long enough to show little room left.
  app().engine().input().TypeText(" and Friends");
  StepSeconds(0.2);
  ExpectInsideCanvas("RoomLeft");
  Look("library_character_editor_naming");
}

TEST_P(LibraryLook, StoryList) {
  // Only this story is starred, so the first picture shows one story and the second all four. The
  // casts of three, four and one character vary how full the entries look.
  MakeStory("Space Trip", {kitty->guid, Premade("Leo"), Premade("Bolt")}, true, 1);
  MakeStory("The Big Picnic", {Premade("Mia"), Premade("Buddy"), Premade("Hoppy"), Premade("Ember")}, false, 2);
  MakeStory("Dragon Day", {Premade("Knight")}, false);
  MakeStory("The Day the Dragon Came", {Premade("Knight")}, false);
  library::StoryBrowser::Show();
  StepSeconds(0.5);
  Look("library_stories_starred");
  // Both folders have a part named TopTab, so the search starts from AllFolder; a search from the
  // root could find the other tab.
  Tap(Find("AllFolder")->Find("TopTab"));
  StepSeconds(0.3);
  ExpectInsideCanvas("AllFolder");
  Look("library_stories_all");
}

TEST_P(LibraryLook, StoryListHint) {
  MakeStory("Dragon Day", {Premade("Knight")}, false);
  library::StoryBrowser::Show();
  StepSeconds(0.5);
  ExpectInsideCanvas("AllFolder");
  Look("library_stories_opened");  // no story starred: it opens on every story
  // With no story starred this folder is empty, which is the state in which the hint shows.
  Tap(Find("StarredFolder")->Find("TopTab"));
  StepSeconds(0.3);
  Look("library_stories_hint");
}

TEST_P(LibraryLook, StoryEditor) {
  auto story = MakeStory("Space Trip", {kitty->guid, Premade("Leo"), Premade("Bolt")}, true);
  AddScene(story, FirstBackground(), {{kitty->guid, {3, 2}}, {Premade("Leo"), {8, 2}}});
  // Uses the last built-in background where the first scene uses the first, so the two scene
  // pictures are easy to tell apart.
  AddScene(story, Store().PremadeBackgrounds.back()->guid, {{Premade("Bolt"), {6, 4}}});
  library::StoryEditor::Show(story);
  StepSeconds(0.5);
  ExpectInsideCanvas("Title");
  ExpectInsideCanvas("StarToggle");
  ExpectInsideCanvas("PlayButton");
  ExpectInsideCanvas("CastButton");
  Look("library_story_editor");

  Tap("Title");
  app().engine().input().TypeText(" to the Moon");
  StepSeconds(0.2);
  ExpectInsideCanvas("RoomLeft");
  Look("library_story_editor_naming");
}

TEST_P(LibraryLook, CastChoice) {
  auto story = MakeStory("Space Trip", {kitty->guid, Premade("Leo")});
  DataManager::OpenStory = story;
  // The initial mode together with a cast that isn't empty is what makes FinishedButton show, and
  // the check below needs it.
  library::CharacterSelect::Show(story, true);
  StepSeconds(0.5);
  ExpectInsideCanvas("FinishedButton");
  Look("library_cast");
}

// Leo picked again: back on the cast with his card marked, mid-bounce.
TEST_P(LibraryLook, CastShowsACharacterPickedAgain) {
  auto story = MakeStory("Space Trip", {kitty->guid, Premade("Leo")});
  DataManager::OpenStory = story;
  library::CharacterSelect::Show(story, false);
  StepSeconds(0.5);
  Tap("AddCard");
  StepSeconds(0.5);
  shell::FileIcon* leo = CardNamed(library::AssetBrowser::Instance->Cards(), "Leo");
  ASSERT_NE(leo, nullptr);
  Reveal(leo->element());
  Step();
  Tap(leo->SelectButton()->element());
  // A tenth of a second is enough to return from the library while the bounce is still running;
  // after a full second the card would be back at its normal size.
  StepSeconds(0.1);
  // Stops before the picture is taken if the pick didn't lead back, so that a view of the library
  // isn't kept under this name.
  ASSERT_EQ(TopScreen(), library::CharacterSelect::Instance);
  Look("library_cast_already_in");
}

// Supplies the shapes that the TEST_P bodies run with, and names each run after its shape. A new
// TEST_P on LibraryLook is picked up here without any change.
INSTANTIATE_TEST_SUITE_P(LibraryWindows, LibraryLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
