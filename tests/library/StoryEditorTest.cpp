// The story editor: scene numbering, adding and deleting scenes, the title and the star with
// their save points, damaged stories, the background choice for a new scene and the return
// from the cast choice.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Files.h"
#include "engine/Text.h"
#include "library/AssetBrowser.h"
#include "library/CharacterSelect.h"
#include "library/StoryEditor.h"
#include "shell/ConfirmMenu.h"
#include "shell/MessageMenu.h"
#include "shell/SaveFailed.h"
#include "staging/SceneEditor.h"
#include "support/AppTest.h"
#include "support/DialogPicturesSeen.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using library::StoryEditor;
using testing_support::AppTest;
using namespace library_test;

namespace {

// Opens the story editor mostly straight on a story made in code, without the way through menu and
// list, and then acts by taps and keys. After an action the tests compare up to three places that
// must agree: the cards on screen, the story record in memory and the files. A test that needs
// records read from their files calls Restart before it opens the editor. The editor's Instance is
// null once Back has closed it, so tests use that to see whether it is still open.
class StoryEditorTest : public AppTest {
 protected:
  StoryEditor* editor() { return StoryEditor::Instance; }
  void Open(const data::StoryPtr& story) {
    StoryEditor::Show(story);
    Step();
  }
  std::vector<std::string> CardNames() {
    std::vector<std::string> out;
    // An empty entry becomes "?", so it shows up as a wrong name in a comparison instead of ending
    // the run with a null access.
    for (const auto& card : editor()->SceneCards()) out.push_back(card ? card->Name() : "?");
    return out;
  }
  // at() throws for a card that is not there, which the test framework reports as a failure of
  // this test.
  shell::FileIcon* Card(size_t i) { return editor()->SceneCards().at(i).get(); }
  void TapOn(shell::FileIcon* card, engine::Button* button) {
    Reveal(card->element());
    Step();
    Tap(button->element());
    Step();
  }
  void Type(const std::string& text) {
    // The text goes in at the cursor. After a tap on the title that is the end, so typing "s"
    // turns "Tale" into "Tales".
    app().engine().input().TypeText(text);
    Step();
  }
};

TEST_F(StoryEditorTest, ScenesAreNumberedByTheirPlaceAndANewStoryIsStoredOnOpening) {
  // Built by hand and not saved here, so the file and the table entry checked below can only come
  // from opening the editor.
  auto story = std::make_shared<data::StoryData>();
  story->guid = data::Guid::NewGuid();
  story->name = "Fresh";
  for (int i = 0; i < 3; ++i) {
    auto scene = Store().CreateNewScene();
    // A name that does not fit the place, to show that the editor overwrites it with the number.
    scene->name = "Old name";
    story->scenes.push_back(scene->guid);
  }
  Open(story);
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"Scene 1", "Scene 2", "Scene 3"}));
  EXPECT_TRUE(Stored(StoryFile(story->guid)));
  EXPECT_EQ(DataManager::storyTable.count(story->guid), 1u);
  EXPECT_EQ(DataManager::OpenStory, story);
  // The "+" card stays last.
  engine::Element* row = Card(0)->element()->parent();
  EXPECT_EQ(row->GetChild(row->childCount() - 1)->name, "NewSceneCard");
}

TEST_F(StoryEditorTest, AddingASceneTakesTheNextNumberAndSavesSceneAndStory) {
  auto story = MakeStory("Tale", {}, false, 2);
  Open(story);
  Tap("NewSceneCard");
  Step();
  // A new scene goes straight on to the choice of its background. The test leaves without
  // choosing, and the scene must be kept all the same.
  EXPECT_NE(library::AssetBrowser::Instance, nullptr);
  Tap("BackButton");
  Step();
  ASSERT_EQ(CardNames(), (std::vector<std::string>{"Scene 1", "Scene 2", "Scene 3"}));
  ASSERT_EQ(story->scenes.size(), 3u);
  // The scene's own file carries the number too, and the story's file lists the new scene, so a
  // restart at this point would lose neither.
  EXPECT_EQ(StoredScene(story->scenes[2])->name, "Scene 3");
  EXPECT_EQ(StoredStory(story->guid)->scenes, story->scenes);
}

TEST_F(StoryEditorTest, DeletingASceneRenumbersTheOthersAndSavesTheStoryAtOnce) {
  auto story = MakeStory("Tale", {}, false, 3);
  // A copy, since the deletion changes the story's own list.
  const std::vector<data::Guid> scenes = story->scenes;
  Open(story);

  TapOn(Card(1), Card(1)->DeleteButton());
  Tap("CancelButton");
  Step();
  EXPECT_EQ(story->scenes, scenes);

  // What a kill just before the scene's file goes would leave: the story already without it.
  std::optional<std::vector<data::Guid>> storedWhenTheSceneGoes;
  // The hook sees the paths of changed files. At the first one that names the deleted scene it
  // reads the story from disk, and later changes to the same scene are ignored, so the value shows
  // the order of the two writes.
  engine::Files::SetChangeHook([&](const std::string& path) {
    if (path.find(scenes[1].ToString() + ".scene") != std::string::npos && !storedWhenTheSceneGoes)
      storedWhenTheSceneGoes = StoredStory(story->guid)->scenes;
  });
  TapOn(Card(1), Card(1)->DeleteButton());
  Tap("ConfirmButton");
  Step();
  // The hook refers to locals of this test and must not outlive them, so it is taken off as soon
  // as the deletion is done.
  engine::Files::SetChangeHook(nullptr);
  ASSERT_TRUE(storedWhenTheSceneGoes);
  EXPECT_EQ(*storedWhenTheSceneGoes, (std::vector<data::Guid>{scenes[0], scenes[2]}));
  EXPECT_EQ(story->scenes, (std::vector<data::Guid>{scenes[0], scenes[2]}));
  // The deleted card leaves the editor's list at once, and the third scene moves up: its card and
  // its record both become "Scene 2".
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"Scene 1", "Scene 2"}));
  EXPECT_EQ(Store().GetScene(scenes[2])->name, "Scene 2");
  EXPECT_FALSE(Stored(SceneFile(scenes[1])));
  // The stored story never names a scene whose file is gone.
  EXPECT_EQ(StoredStory(story->guid)->scenes, story->scenes);
  // The leaving card may stay in the row while it turns and shrinks, so the children are counted
  // after that.
  StepSeconds(1.5);
  EXPECT_EQ(Card(0)->element()->parent()->childCount(), 3);  // two cards and "+"
}

TEST_F(StoryEditorTest, TheSceneDeleteQuestionShowsThatScenesPicture) {
  auto story = MakeStory("Tale", {Premade("Leo")});
  AddScene(story, FirstBackground());
  // The middle scene differs from its neighbours in background and has an actor, so a question
  // that showed the wrong scene would be noticed.
  data::ScenePtr second = AddScene(story, Store().PremadeBackgrounds.at(1)->guid, {{Premade("Leo"), {6, 2}}});
  AddScene(story, FirstBackground());
  Open(story);
  TapOn(Card(1), Card(1)->DeleteButton());
  ASSERT_NE(shell::ConfirmMenu::Instance, nullptr);
  EXPECT_EQ(FindComponent<engine::Text>("Message")->text, "Are you sure you want to delete this scene?");
  EXPECT_EQ(testing_support::DialogPictureNames(), (std::vector<std::string>{"Scene 2"}));
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"DeleteMark"}));
  const auto seen = testing_support::DialogPicturesShown();
  ASSERT_EQ(seen.size(), 1u);
  // The expected picture is drawn afresh from the scene's record, independent of what the card
  // holds.
  EXPECT_TRUE(testing_support::SamePixels(seen[0].picture, Store().CreateSceneTexture(*second)));
  // Shows that the comparison can tell the scenes apart; if the pictures were alike, the line
  // above would prove nothing.
  EXPECT_FALSE(testing_support::SamePixels(seen[0].picture, Card(0)->Picture()));
  Tap("CancelButton");
  Step();
  EXPECT_EQ(story->scenes.size(), 3u);
}

TEST_F(StoryEditorTest, ASceneCardOnItsWayOutTakesNoMoreTaps) {
  auto story = MakeStory("Tale", {}, false, 2);
  const data::Guid gone = story->scenes[1];
  Open(story);
  // Fetched before the deletion, because the card is no longer in the editor's list afterwards
  // although it can still be tapped on screen.
  shell::FileIcon* leaving = Card(1);
  TapOn(leaving, leaving->DeleteButton());
  Tap("ConfirmButton");
  Step();
  // A second tap on the card as it turns and shrinks opens nothing and stores nothing again.
  Tap(leaving->SelectButton()->element());
  Step();
  EXPECT_EQ(TopScreen(), editor());
  EXPECT_EQ(editor()->LastOpenedScene(), std::nullopt);
  // A late save by the leaving card would bring the file of the deleted scene back.
  EXPECT_FALSE(Stored(SceneFile(gone)));
  EXPECT_EQ(StoredStory(story->guid)->scenes, story->scenes);
}

TEST_F(StoryEditorTest, TheStarIsSavedAndBackSavesTheStory) {
  auto story = MakeStory("Tale", {}, true);
  Open(story);
  EXPECT_TRUE(FindComponent<engine::Toggle>("StarToggle")->isOn());
  Tap("StarToggle");
  // The record changes with the tap itself; the file is looked at after Back.
  EXPECT_FALSE(story->starred);
  Tap("BackButton");
  Step();
  EXPECT_EQ(editor(), nullptr);
  EXPECT_FALSE(StoredStory(story->guid)->starred);
}

TEST_F(StoryEditorTest, TheBackKeyDuringATitleEditOnlyEndsTheEditAndTheTitleSurvivesARestart) {
  auto story = MakeStory("Tale");
  Open(story);
  Tap("Title");
  Type("s");
  BackKey();
  Step();
  EXPECT_EQ(TopScreen(), editor());
  EXPECT_EQ(story->name, "Tales");
  // The editor is still open at the restart, so the new title must have been stored when the edit
  // ended and not when the editor is left.
  Restart();
  EXPECT_EQ(DataManager::storyTable.at(story->guid)->name, "Tales");
}

TEST_F(StoryEditorTest, AnEmptiedTitleKeepsTheOldOne) {
  auto story = MakeStory("Tale");
  Open(story);
  Tap("Title");
  // Four presses for the four letters of "Tale", with no frame in between. The Return below is in
  // the same burst, so the edit ends on an empty text that no frame has drawn yet.
  for (int i = 0; i < 4; ++i) app().engine().input().Backspace();  // one burst of keys
  app().engine().input().Return();
  Step();
  EXPECT_EQ(story->name, "Tale");
  EXPECT_EQ(StoredStory(story->guid)->name, "Tale");
  // The field itself must go back to the old title as well, or it would stay empty above a story
  // that still has a name.
  EXPECT_EQ(FindComponent<engine::TextInput>("Title")->text(), "Tale");
}

TEST_F(StoryEditorTest, ATitleBeingTypedIsSavedWhenTheAppGoesAway) {
  auto story = MakeStory("Tale");
  Open(story);
  Tap("Title");
  Type("s");
  SDL_Event away{};
  away.type = SDL_QUIT;
  // The edit is still open and no frame follows: after a quit event there may be none, so the
  // title has to be stored while the event is handled.
  app().engine().HandleEvent(away);
  EXPECT_EQ(StoredStory(story->guid)->name, "Tales");
}

TEST_F(StoryEditorTest, ADamagedStoryShowsWhatExists) {
  std::vector<data::Guid> cast;
  for (const char* name : {"Mia", "Leo", "Kitty", "Bolt", "Buddy", "Hoppy"}) cast.push_back(Premade(name));
  // Replaces the second of six, so the gap lies among the first four, which are the ones with a
  // picture.
  cast[1] = data::Guid::NewGuid();  // a character that is gone
  auto story = MakeStory("Damaged", cast, false, 3);
  const data::Guid gone = story->scenes[1];
  // Deletes the file behind the store's back. The story's file still lists the scene, and the
  // restart below makes the store meet that state while loading.
  ASSERT_EQ(std::remove((engine::Files::DataPath() + "/" + SceneFile(gone)).c_str()), 0);
  Restart();
  data::StoryPtr loaded = DataManager::storyTable.at(story->guid);
  const std::string before = FileText(StoryFile(story->guid));
  Open(loaded);

  // The remaining scenes keep their names: the second is missing and the third still reads "Scene
  // 3".
  EXPECT_EQ(CardNames(), (std::vector<std::string>{"Scene 1", "Scene 3"}));
  // `story` is the record from before the restart and still has three ids; `loaded` has dropped
  // the one without a file.
  EXPECT_EQ(loaded->scenes, (std::vector<data::Guid>{story->scenes[0], story->scenes[2]}));
  // A missing character leaves its own place empty; the ones after it do not move up.
  const std::vector<bool> shown{true, false, true, true};
  for (size_t i = 0; i < 4; ++i) {
    engine::Element* picture = Find("Character" + std::to_string(i));
    EXPECT_EQ(picture->activeSelf(), shown[i]) << i;
  }
  EXPECT_EQ(loaded->characters, cast);  // six kept
  // Opening a damaged story writes nothing, so its file still names the missing scene and
  // character.
  EXPECT_EQ(FileText(StoryFile(story->guid)), before);
}

TEST_F(StoryEditorTest, ANewSceneOpensAtOnceOnTheBackgroundChoiceAndSoDoesOneLeftWithout) {
  auto story = MakeStory("Tale");
  Open(story);
  Tap("NewSceneCard");
  Step();
  ASSERT_EQ(story->scenes.size(), 1u);
  data::ScenePtr scene = Store().GetScene(story->scenes[0]);
  ASSERT_NE(library::AssetBrowser::Instance, nullptr);
  EXPECT_EQ(DataManager::OpenScene, scene);
  // Back without a choice: the scene stays, and its card opens the choice again.
  Tap("BackButton");
  Step();
  ASSERT_EQ(TopScreen(), library::StoryEditor::Instance);
  ASSERT_EQ(CardNames(), (std::vector<std::string>{"Scene 1"}));
  // A scene without a background leads to the choice again and not to the scene editor.
  TapOn(Card(0), Card(0)->SelectButton());
  ASSERT_NE(library::AssetBrowser::Instance, nullptr);
  EXPECT_TRUE(DataManager::InitialSelection);
  EXPECT_EQ(DataManager::OpenScene, scene);
  EXPECT_EQ(library::AssetBrowser::Instance->HeaderText()->text, "Select a Background");
  shell::FileIcon* meadow = library::AssetBrowser::Instance->Cards().at(0);
  Tap(meadow->SelectButton()->element());
  Step();
  EXPECT_EQ(scene->background, Store().PremadeBackgrounds[0]->guid);
  // The choice ends the first-selection mode. Left on, it would still hold for the next time
  // backgrounds are opened.
  EXPECT_FALSE(DataManager::InitialSelection);
  EXPECT_EQ(library::AssetBrowser::Instance, nullptr);
}

TEST_F(StoryEditorTest, ReturningFromASceneRedrawsThatSceneCardAlone) {
  const data::Guid leo = Premade("Leo");
  auto story = MakeStory("Tale", {leo});
  AddScene(story, FirstBackground());
  AddScene(story, FirstBackground());
  Open(story);
  // Kept to compare the textures themselves: a redrawn card has a new one, an untouched card still
  // has the same.
  const engine::TexturePtr before0 = Card(0)->Picture(), before1 = Card(1)->Picture();
  TapOn(Card(1), Card(1)->SelectButton());
  ASSERT_NE(staging::SceneEditor::Instance, nullptr);
  engine::Element* grid = Find("Grid");
  const engine::Rect r = grid->rect();
  // The grid has 13 by 13 cells, and the half aims at the middle of one. With a grid 130 wide, 5.5
  // * 130 / 13 is 55, the middle of cell 5, which spans 50 to 60. In the same way 2.5 hits cell 2.
  app().Drag(Find("Slot0")->WorldRect().center(), grid->LocalToScreen({r.x + 5.5f * r.width / 13, r.y + 2.5f * r.height / 13}));
  BackKey();
  Step();
  ASSERT_EQ(TopScreen(), editor());
  EXPECT_EQ(Card(0)->Picture(), before0);
  ASSERT_NE(Card(1)->Picture(), before1);
  const engine::TexturePtr standing = Store().GetCharacterFrame(leo, 0);
  // A cell of the picture is 13 pixels wide, so cell (5, 2) starts at (65, 26). Only opaque pixels
  // of the figure are compared, as the background shows through the others, and one match is
  // enough to count as drawn.
  bool drawn = false;
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x)
      if (standing->GetPixel(x, y).a == 255) drawn |= Card(1)->Picture()->GetPixel(65 + x, 26 + y) == standing->GetPixel(x, y);
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(StoredScene(story->scenes[1])->actorData.Find(leo)->inScene);
}

TEST_F(StoryEditorTest, ChangesOfTheCastChoiceAreSavedOnReturn) {
  const data::Guid leo = Premade("Leo"), mia = Premade("Mia");
  auto story = MakeStory("Tale", {leo, mia});
  auto scene = AddScene(story, FirstBackground(), {{leo, {1, 1}}});
  Open(story);
  EXPECT_TRUE(Find("Character1")->activeSelf());
  Tap("CastButton");
  Step();
  ASSERT_NE(library::CharacterSelect::Instance, nullptr);
  // The second card is Mia, as the cast is Leo, Mia. Deleting here takes her out of this story's
  // cast.
  Tap(library::CharacterSelect::Instance->Cards()[1]->DeleteButton()->element());
  Step();
  Tap("ConfirmButton");
  Step();
  Tap("BackButton");
  Step();
  EXPECT_EQ(TopScreen(), editor());
  EXPECT_FALSE(Find("Character1")->activeSelf());
  EXPECT_EQ(StoredStory(story->guid)->characters, std::vector<data::Guid>{leo});
  // The scene's file must let go of her too, not just the story's cast.
  EXPECT_FALSE(StoredScene(scene->guid)->actorData.Contains(mia));
}

// On a disk too small for a story each save the child makes is shown, and what was tried stays
// as it was stored: a new scene is not added, a deleted scene stays with its story.
TEST_F(StoryEditorTest, AFullDiskIsShownAtEachSaveAndADeletedSceneStays) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "The browser build has no file-size limit to fill the disk with";
#endif
  const data::Guid leo = Premade("Leo"), mia = Premade("Mia");
  // One action that saves, with the message expected when the save fails. A case that gives no
  // message gets the editor's own; the deletion names another.
  struct Case {
    const char* what;
    std::function<void()> act;
    std::string message = StoryEditor::SAVE_FAILED_MESSAGE;
  };
  const std::vector<Case> cases = {
      {"the star", [&] { Tap("StarToggle"); }},
      {"the title", [&] {
         Tap("Title");
         Type("s");
         // The back key ends the edit, and that is the moment the title is saved.
         BackKey();
       }},
      {"a new scene", [&] { Tap("NewSceneCard"); }},
      {"a scene deleted", [&] {
         TapOn(Card(1), Card(1)->DeleteButton());
         Tap("ConfirmButton");
       }, shell::DELETE_FAILED_MESSAGE},
      {"the cast", [&] {
         Tap("CastButton");
         Step();
         Tap(library::CharacterSelect::Instance->Cards()[1]->DeleteButton()->element());
         Step();
         Tap("ConfirmButton");
         Step();
         Tap("BackButton");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case without the message of the case before, which would otherwise satisfy the
    // check for one below.
    Restart();
    // Two characters and two scenes, because the cases delete the second scene card and the second
    // of the cast.
    auto story = MakeStory("Tale", {leo, mia}, false, 2);
    const std::string stored = FileText(StoryFile(story->guid));
    const std::vector<data::Guid> scenes = story->scenes;
    Open(story);
    {
      // The limit holds for this block alone. The story is made before it and the files are read
      // after it, so just the action meets the small disk.
      SmallDisk disk(64);  // room for a deleted scene's place in the trash, none for a story
      c.act();
      Step();
    }
    EXPECT_NE(shell::MessageMenu::Instance, nullptr);
    // A plain if and not ASSERT, so that a case without a message fails but the cases after it
    // still run.
    if (shell::MessageMenu::Instance) {
      EXPECT_EQ(FindComponent<engine::Text>("Message")->text, c.message);
    }
    EXPECT_EQ(FileText(StoryFile(story->guid)), stored);
    EXPECT_EQ(story->scenes, scenes);
    // Covers the deletion above all: if the story cannot be stored without the scene, the scene's
    // file must still be there for it.
    for (const data::Guid& scene : scenes) EXPECT_TRUE(Stored(SceneFile(scene)));
    if (editor()) {
      EXPECT_EQ(CardNames(), (std::vector<std::string>{"Scene 1", "Scene 2"}));
    }
    // A new scene that could not be saved must not be opened for editing either.
    EXPECT_EQ(staging::SceneEditor::Instance, nullptr);
  }

  // What writes nothing cannot fail: with nothing changed, a scene opens and back leaves.
  Restart();
  auto story = MakeStory("Tale", {leo, mia}, false, 2);
  Open(story);
  {
    // The same limit as in the cases above, so a needless save on the way into the scene, out of
    // it or out of the story would bring up the message.
    SmallDisk disk(64);
    TapOn(Card(0), Card(0)->SelectButton());
    Step();
    EXPECT_EQ(shell::MessageMenu::Instance, nullptr);
    EXPECT_NE(staging::SceneEditor::Instance, nullptr);
    BackKey();
    Step();
    Tap("BackButton");
    Step();
    EXPECT_EQ(shell::MessageMenu::Instance, nullptr);
    EXPECT_EQ(editor(), nullptr);
  }
}

}  // namespace
