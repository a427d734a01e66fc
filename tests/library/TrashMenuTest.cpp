// The trash of the libraries and the story list, used as a child uses it: delete, open the
// trash, tap Undo, and the document is back in its place.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Files.h"
#include "engine/Text.h"
#include "library/AssetBrowser.h"
#include "library/StoryBrowser.h"
#include "library/StoryEditor.h"
#include "library/TrashMenu.h"
#include "shell/MessageMenu.h"
#include "shell/SaveFailed.h"
#include "support/AppTest.h"
#include "support/DialogPicturesSeen.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using data::FileType;
using library::AssetBrowser;
using library::TrashMenu;
using testing_support::AppTest;
using namespace library_test;

namespace {

// Deletes documents, opens the trash from the screen they belong to, takes them back there and
// compares screen and files with the state before. DeleteCard does the first half: it taps the
// button, confirms, and waits until the card has left. In the trash the select button of a card is
// its Undo. Once the trash is closed, the library, list or editor below must show the document at
// its old place without being opened anew. Some tests go directly to the store or the trash menu
// for a state that is hard to reach by taps.
class TrashMenuTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    StepSeconds(1);
  }
  // A card's delete button tapped and the question answered Yes; `settle` seconds after.
  void DeleteCard(engine::Element* card, engine::Button* remove, double settle = 1.5) {
    Reveal(card);
    Step();
    Tap(remove->element());
    Step();
    Tap("ConfirmButton");
    StepSeconds(settle);
  }
  // For cards that are file icons, as in the libraries and the story editor. Story list entries
  // are of another type and pass their element and button themselves.
  void DeleteCard(shell::FileIcon* card) { DeleteCard(card->element(), card->DeleteButton()); }
  std::vector<std::string> Names(const std::vector<shell::FileIcon*>& cards) {
    std::vector<std::string> out;
    for (shell::FileIcon* c : cards) out.push_back(c->Name());
    return out;
  }
};

TEST_F(TrashMenuTest, ADeletedCharacterComesBackToItsPlaceInTheLibrary) {
  UserCharacter("Oldest");
  // The one in the middle is deleted, so a card put back at either end of the three would be
  // noticed.
  auto middle = UserCharacter("Middle");
  UserCharacter("Newest");
  Tap("CharactersButton");
  Step();
  const std::vector<std::string> before = Names(AssetBrowser::Instance->Cards());
  DeleteCard(CardNamed(AssetBrowser::Instance->Cards(), "Middle"));
  EXPECT_EQ(CardNamed(AssetBrowser::Instance->Cards(), "Middle"), nullptr);

  Tap("TrashButton");
  Step();
  ASSERT_EQ(TopScreen(), TrashMenu::Instance);
  ASSERT_EQ(TrashMenu::Instance->Cards().size(), 1u);
  shell::FileIcon* card = TrashMenu::Instance->Cards()[0].get();
  EXPECT_EQ(card->Name(), "Middle");
  EXPECT_FALSE(Find("EmptyNote")->activeSelf());
  Tap(card->SelectButton()->element());
  Step();
  // A second Undo would look for something that has already left the trash and bring up a message,
  // which is why the next check expects none.
  Tap(card->SelectButton()->element());  // the card on its way out takes no second Undo
  StepSeconds(1.5);
  EXPECT_EQ(shell::MessageMenu::Instance, nullptr);
  EXPECT_TRUE(TrashMenu::Instance->Cards().empty());
  EXPECT_TRUE(Find("EmptyNote")->activeSelf());
  Tap("CloseButton");
  Step();

  ASSERT_EQ(TopScreen(), AssetBrowser::Instance);
  EXPECT_EQ(Names(AssetBrowser::Instance->Cards()), before);
  EXPECT_TRUE(Stored(CharacterFile(middle->guid)));
  // The pictures of a character are files of their own and have to come back with it.
  EXPECT_TRUE(Stored("myCharacters/images/" + middle->frames[0]));
}

TEST_F(TrashMenuTest, OneThatCannotComeBackIsShownByItsPicture) {
  UserCharacter("Kept");
  Tap("CharactersButton");
  Step();
  DeleteCard(CardNamed(AssetBrowser::Instance->Cards(), "Kept"));
  Tap("TrashButton");
  Step();
  ASSERT_EQ(TrashMenu::Instance->Cards().size(), 1u);
  engine::Ref<shell::FileIcon> card = TrashMenu::Instance->Cards()[0];
  // Called directly with a new id, because a tap on the card would simply bring the character
  // back.
  TrashMenu::Instance->Undo(card, data::Guid::NewGuid());  // nothing of that id in the trash
  Step();
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(FindComponent<engine::Text>("Message")->text, "This one could not be brought back.");
  const auto seen = testing_support::DialogPicturesShown();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].name, "Kept");
  // The very texture of the card, so the child sees which one is meant without reading its name.
  EXPECT_EQ(seen[0].picture, card->Picture());
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"NoMark"}));
}

TEST_F(TrashMenuTest, EachLibraryShowsItsOwnDeletions) {
  Store().SaveBackground(*Store().CreateNewCustomBackground());
  auto c = UserCharacter("Gone");
  // Deleted straight through the store: the trash then holds a character but no background, and
  // the trash opened from the backgrounds must be empty.
  Store().DeleteCharacter(*c);
  Tap("BackgroundsButton");
  Step();
  Tap("TrashButton");
  Step();
  EXPECT_TRUE(TrashMenu::Instance->Cards().empty());
  EXPECT_TRUE(Find("EmptyNote")->activeSelf());
  BackKey();
  Step();
  EXPECT_EQ(TopScreen(), AssetBrowser::Instance);
}

TEST_F(TrashMenuTest, ADeletedStarredStoryComesBackWithBothCards) {
  MakeStory("A", {}, true);
  // The middle of three starred stories, with a scene of its own, so both the place in the two
  // folders and the return of the scene can be checked.
  auto b = MakeStory("B", {Premade("Leo")}, true, 1);
  MakeStory("C", {}, true);
  Tap("StoriesButton");
  Step();
  library::StoryBrowser* list = library::StoryBrowser::Instance;
  library::StoryEntry* card = nullptr;
  for (library::StoryEntry* e : list->CardsIn(library::StoryBrowser::STARRED_FOLDER))
    if (e->TitleText()->text == "B") card = e;
  ASSERT_NE(card, nullptr);
  DeleteCard(card->element(), card->DeleteButton(), 0.5);
  // The list itself is kept open from here on; the trash opens above it and has to bring it up to
  // date.
  EXPECT_EQ(list->CardsIn(library::StoryBrowser::STARRED_FOLDER).size(), 2u);

  Tap("TrashButton");
  Step();
  ASSERT_EQ(TrashMenu::Instance->Cards().size(), 1u);
  Tap(TrashMenu::Instance->Cards()[0]->SelectButton()->element());
  Step();
  BackKey();
  Step();
  std::vector<std::string> starred, all;
  for (library::StoryEntry* e : list->CardsIn(library::StoryBrowser::STARRED_FOLDER)) starred.push_back(e->TitleText()->text);
  for (library::StoryEntry* e : list->CardsIn(library::StoryBrowser::ALL_FOLDER)) all.push_back(e->TitleText()->text);
  EXPECT_EQ(starred, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(all, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(Stored(SceneFile(b->scenes[0])));
  // The scene has to be in memory again as well as on disk, or the story could not be opened
  // before a restart.
  EXPECT_EQ(DataManager::sceneTable.count(b->scenes[0]), 1u);
}

// The story brought back is a new record: the list forgets the one it edited before the deletion,
// so every card of the story opens the record the store holds.
TEST_F(TrashMenuTest, AStoryEditedThenDeletedComesBackWithCardsOnTheStoredRecord) {
  auto story = MakeStory("Tale", {}, true);
  Tap("StoriesButton");
  Step();
  library::StoryBrowser* list = library::StoryBrowser::Instance;
  library::StoryEntry* starred = list->CardsIn(library::StoryBrowser::STARRED_FOLDER).at(0);
  // Opening and leaving the editor gives the list a record to remember; without this step the test
  // would not reach the case it is about.
  Tap(starred->EditButton()->element());
  Step();
  ASSERT_NE(library::StoryEditor::Instance, nullptr);
  Tap("BackButton");
  Step();
  // Looked up again, so that the test does not depend on the old card outliving the return from
  // the editor.
  starred = list->CardsIn(library::StoryBrowser::STARRED_FOLDER).at(0);
  Tap(starred->DeleteButton()->element());
  Step();
  Tap("ConfirmButton");
  StepSeconds(0.5);
  Tap("TrashButton");
  Step();
  Tap(TrashMenu::Instance->Cards().at(0)->SelectButton()->element());
  Step();
  BackKey();
  Step();

  // Fetched after the Undo, by id: `story` still points to the record from before the deletion.
  const data::StoryPtr stored = DataManager::storyTable.at(story->guid);
  for (int folder : {library::StoryBrowser::STARRED_FOLDER, library::StoryBrowser::ALL_FOLDER}) {
    SCOPED_TRACE(folder);
    // Brings the folder to the front, so that the tap below can reach its card.
    Tap(FindElement(Find(folder == library::StoryBrowser::ALL_FOLDER ? "AllFolder" : "StarredFolder"), "TopTab"));
    Step();
    ASSERT_EQ(list->CardsIn(folder).size(), 1u);
    Tap(list->CardsIn(folder)[0]->EditButton()->element());
    Step();
    ASSERT_NE(library::StoryEditor::Instance, nullptr);
    // Compares the records themselves, not their contents: an edit made on an equal copy would
    // miss the one the store holds.
    EXPECT_EQ(library::StoryEditor::Instance->Story(), stored);
    Tap("BackButton");
    Step();
  }
}

// A delete the trash cannot take is shown and the document stays. A file where the trash
// folder goes refuses it as a disk out of inodes does: no folder can be made there.
TEST_F(TrashMenuTest, ADeleteTheTrashCannotTakeIsShownAndTheDocumentStays) {
  struct Case {
    const char* what;
    const char* button;
    // Also creates the document, under the name "Kept" that the cards are looked up by, so it runs
    // before the library is opened.
    std::function<std::string()> make;  // the document's file
  };
  const Case cases[] = {
      {"a character", "CharactersButton", [] { return CharacterFile(UserCharacter("Kept")->guid); }},
      {"a background", "BackgroundsButton",
       [] {
         data::BackgroundPtr bg = Store().CreateNewCustomBackground();
         bg->name = "Kept";
         Store().SaveBackground(*bg);
         return BackgroundFile(bg->guid);
       }},
      {"a story", "StoriesButton", [] { return StoryFile(MakeStory("Kept")->guid); }},
  };
  // The stream is a temporary and closes at the end of this statement, so the file is on disk
  // before the first deletion.
  std::ofstream(engine::Files::Join(engine::Files::DataPath(), "trash")) << "not a folder";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = c.make();
    Tap(c.button);
    Step();
    // Tells by the open screen which kind of card to use. This relies on the end of the loop going
    // back to the main menu, which closes the screen of the case before.
    if (library::StoryBrowser::Instance) {
      library::StoryEntry* card = library::StoryBrowser::Instance->CardsIn(library::StoryBrowser::ALL_FOLDER).at(0);
      Tap(FindElement(Find("AllFolder"), "TopTab"));
      DeleteCard(card->element(), card->DeleteButton());
      EXPECT_EQ(library::StoryBrowser::Instance->CardsIn(library::StoryBrowser::ALL_FOLDER).size(), 1u);
    } else {
      DeleteCard(CardNamed(AssetBrowser::Instance->Cards(), "Kept"));
      // The card has to be there even after the time in which a deleted one would have left.
      EXPECT_NE(CardNamed(AssetBrowser::Instance->Cards(), "Kept"), nullptr);
    }
    ASSERT_NE(shell::MessageMenu::Instance, nullptr);
    EXPECT_EQ(FindComponent<engine::Text>("Message")->text, shell::DELETE_FAILED_MESSAGE);
    EXPECT_TRUE(Stored(file));
    // Closes the message first; the back key then leaves the library for the main menu, where the
    // next case taps its button.
    Tap("ConfirmButton");
    Step();
    BackKey();
    Step();
  }
}

// A scene deleted in the story editor waits in the story's own trash and comes back to its
// place.
TEST_F(TrashMenuTest, ADeletedSceneComesBackToItsPlaceInTheStory) {
  auto story = MakeStory("Tale", {}, false, 3);
  auto other = MakeStory("Other", {}, false, 1);
  // Puts a scene of another story in the trash, so that there is something to keep out. ASSERT,
  // because without it the count of one below would show nothing.
  ASSERT_TRUE(Store().DeleteSceneFromStory(other, other->scenes[0]));
  // A copy of the ids in their old order, to compare with once the middle one has been out and
  // back.
  const std::vector<data::Guid> scenes = story->scenes;
  library::StoryEditor::Show(story);
  Step();
  library::StoryEditor* editor = library::StoryEditor::Instance;
  shell::FileIcon* middle = editor->SceneCards().at(1).get();
  DeleteCard(middle);
  ASSERT_EQ(editor->SceneCards().size(), 2u);

  Tap("TrashButton");
  Step();
  ASSERT_EQ(TopScreen(), TrashMenu::Instance);
  ASSERT_EQ(TrashMenu::Instance->Cards().size(), 1u);  // the other story's scene is not here
  Tap(TrashMenu::Instance->Cards()[0]->SelectButton()->element());
  StepSeconds(1.5);
  EXPECT_EQ(shell::MessageMenu::Instance, nullptr);
  Tap("CloseButton");
  Step();

  ASSERT_EQ(TopScreen(), editor);
  EXPECT_EQ(story->scenes, scenes);
  // The file must list the scene again too, at its old place and not at the end.
  EXPECT_EQ(StoredStory(story->guid)->scenes, scenes);
  std::vector<std::string> names;
  for (const auto& card : editor->SceneCards()) names.push_back(card->Name());
  // The third scene was "Scene 2" while the middle one was gone; with that one back the numbers
  // follow the places again.
  EXPECT_EQ(names, (std::vector<std::string>{"Scene 1", "Scene 2", "Scene 3"}));
  shell::FileIcon* back = editor->SceneCards().at(1).get();
  Reveal(back->element());
  Step();
  Tap(back->SelectButton()->element());
  Step();
  // Must hold a value before the next line reads through it.
  ASSERT_TRUE(editor->LastOpenedScene());
  // A right name would not be enough: the card has to open the scene that was deleted.
  EXPECT_EQ(editor->LastOpenedScene()->sceneData->guid, scenes[1]);
}

}  // namespace
