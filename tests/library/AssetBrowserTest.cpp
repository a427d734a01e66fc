// The character and background libraries driven through their cards: order, headers and modes,
// creating and duplicating, choosing for a story or a scene, deleting with its checks, and the
// card brought up to date after its editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "engine/Text.h"
#include "library/AssetBrowser.h"
#include "draw/BackgroundEditor.h"
#include "library/CharacterEditor.h"
#include "staging/SceneEditor.h"
#include "shell/ConfirmMenu.h"
#include "shell/MessageMenu.h"
#include "support/AppTest.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using data::FileType;
using library::AssetBrowser;
using testing_support::AppTest;
using namespace library_test;

namespace {

class AssetBrowserTest : public AppTest {
 protected:
  AssetBrowser* browser() { return AssetBrowser::Instance; }
  std::vector<shell::FileIcon*> Cards() { return browser()->Cards(); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (shell::FileIcon* card : Cards()) out.push_back(card->Name());
    return out;
  }
  shell::FileIcon* CardNamed(const std::string& name) { return library_test::CardNamed(Cards(), name); }
  static bool Shown(engine::Button* button) { return button && button->element()->activeSelf(); }
  void Open(FileType type) {
    AssetBrowser::Show(type);
    Step();
  }
  void TapOn(shell::FileIcon* card, engine::Button* button) {
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(Shown(button));
    Reveal(card->element());
    Step();
    Tap(button->element());
  }
};

TEST_F(AssetBrowserTest, UserCharactersNewestFirstThenTheBuiltInsWhichOnlyDuplicate) {
  UserCharacter("Older");
  UserCharacter("Newer");
  Open(FileType::Character);
  const std::vector<std::string> names = Names();
  ASSERT_EQ(names.size(), 2 + Store().premadeCharacterList.size());
  EXPECT_EQ(names[0], "Newer");
  EXPECT_EQ(names[1], "Older");
  EXPECT_EQ(names[2], Store().premadeCharacterTable.at(Store().premadeCharacterList[0])->name);
  for (size_t i = 0; i < Cards().size(); ++i) {
    shell::FileIcon* card = Cards()[i];
    const bool user = i < 2;
    EXPECT_EQ(Shown(card->EditButton()), user) << names[i];
    EXPECT_EQ(Shown(card->DeleteButton()), user) << names[i];
    EXPECT_TRUE(Shown(card->DuplicateButton())) << names[i];
    EXPECT_FALSE(Shown(card->SelectButton())) << names[i];
  }
  // The first child of the row is the "+" card; the cards follow it.
  EXPECT_EQ(Cards()[0]->element()->GetSiblingIndex(), 1);
}

TEST_F(AssetBrowserTest, HeaderAndModeFollowTheOpenStoryAndScene) {
  struct Case {
    FileType type;
    bool story, scene;
    const char* header;
    bool selectable;
  };
  const Case cases[] = {
      {FileType::Character, false, false, "Character Library", false},
      {FileType::Character, true, false, "Select a Character", true},
      {FileType::Background, false, false, "Background Library", false},
      {FileType::Background, true, true, "Select a Background", true},
      // The header follows the story; choosing a background needs a scene.
      {FileType::Background, true, false, "Select a Background", false},
      {FileType::Background, false, true, "Background Library", true},
  };
  auto story = MakeStory("Tale");
  auto scene = Store().CreateNewScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header + std::string(c.selectable ? " selectable" : ""));
    DataManager::OpenStory = c.story ? story : nullptr;
    DataManager::OpenScene = c.scene ? scene : nullptr;
    Open(c.type);
    EXPECT_EQ(browser()->HeaderText()->text, c.header);
    ASSERT_FALSE(Cards().empty());
    EXPECT_EQ(Shown(Cards()[0]->SelectButton()), c.selectable);
    AssetBrowser::Close();
    Step();
  }
}

TEST_F(AssetBrowserTest, InSelectModeTheStorysCharacterIsMarkedAndCannotBeDeleted) {
  auto kitty = UserCharacter("Kitty");
  auto other = UserCharacter("Other");
  DataManager::OpenStory = MakeStory("Tale", {kitty->guid, Premade("Leo")});
  Open(FileType::Character);
  EXPECT_TRUE(CardNamed("Kitty")->IsSelected());
  EXPECT_FALSE(Shown(CardNamed("Kitty")->DeleteButton()));
  EXPECT_TRUE(CardNamed("Leo")->IsSelected());
  EXPECT_FALSE(CardNamed("Other")->IsSelected());
  EXPECT_TRUE(Shown(CardNamed("Other")->DeleteButton()));
  for (shell::FileIcon* card : Cards()) EXPECT_TRUE(Shown(card->SelectButton())) << card->Name();
}

// CharacterIndex and the story's cast before, the card chosen, the cast after and which actor
// entries the scenes keep.
TEST_F(AssetBrowserTest, ChoosingACharacterFillsTheSlotBeingChosen) {
  const data::Guid a = Premade("Mia"), b = Premade("Leo"), c = Premade("Kitty"), d = Premade("Bolt"),
                   e = Premade("Buddy");
  struct Case {
    const char* what;
    std::vector<data::Guid> before;
    int slot;
    data::Guid chosen;
    std::vector<data::Guid> after;
  };
  const Case cases[] = {
      {"append", {a}, 1, b, {a, b}},
      {"replace", {a, b}, 1, c, {a, c}},
      {"same", {a, b}, 1, b, {a, b}},
      {"in another slot", {a, b}, 0, b, {a, b}},
      {"full", {a, b, c, d}, 4, e, {a, b, c, d}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto story = MakeStory("Tale", k.before);
    auto scene = AddScene(story, FirstBackground(), {{k.before[0], {1, 1}}});
    if (k.before.size() > 1) scene->actorData[k.before[1]].commands = std::vector<data::CommandData>{};
    DataManager::OpenStory = story;
    DataManager::CharacterIndex = k.slot;
    Open(FileType::Character);
    shell::FileIcon* card = CardNamed(Store().GetCharacter(k.chosen)->name);
    TapOn(card, card->SelectButton());
    Step();
    EXPECT_EQ(story->characters, k.after);
    EXPECT_EQ(AssetBrowser::Instance, nullptr);
    // A replaced character leaves every scene of the story, its program with it.
    for (const data::Guid& was : k.before) {
      const bool kept = std::find(k.after.begin(), k.after.end(), was) != k.after.end();
      EXPECT_EQ(scene->actorData.Contains(was), kept);
    }
  }
}

TEST_F(AssetBrowserTest, NewAndDuplicatedCardsComeFirstAndAreSaved) {
  Open(FileType::Character);
  Tap("NewCard");
  StepSeconds(0.6);
  ASSERT_EQ(Cards()[0]->Name(), "New Character");
  ASSERT_EQ(Store().sortedCharacterList.size(), 1u);
  const data::Guid made = Store().sortedCharacterList[0];
  EXPECT_TRUE(Stored(CharacterFile(made)));
  EXPECT_TRUE(Shown(Cards()[0]->EditButton()));

  shell::FileIcon* leo = CardNamed("Leo");
  TapOn(leo, leo->DuplicateButton());
  StepSeconds(0.6);
  EXPECT_EQ(Cards()[0]->Name(), "Copy of Leo");
  EXPECT_EQ(Cards()[1]->Name(), "New Character");
  ASSERT_EQ(Store().sortedCharacterList.size(), 2u);
  EXPECT_TRUE(Stored(CharacterFile(Store().sortedCharacterList[1])));
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

TEST_F(AssetBrowserTest, ADuplicatedBuiltInBackgroundScrollsTheRowBackWithinHalfASecond) {
  for (int i = 0; i < 40; ++i) Store().SaveBackground(*Store().CreateNewCustomBackground());
  Open(FileType::Background);
  // The last card, a built-in one, at the far end of a long row: 16,000 units from the start.
  shell::FileIcon* last = Cards().back();
  const std::string source = last->Name();
  TapOn(last, last->DuplicateButton());
  engine::Element* row = last->element()->parent();
  EXPECT_LT(row->anchoredPosition.x, -15000);
  StepSeconds(0.55);
  EXPECT_NEAR(row->anchoredPosition.x, 0, 1);
  EXPECT_EQ(Cards()[0]->Name(), "Copy of " + source);
  EXPECT_TRUE(Cards()[0]->element()->activeSelf());
  EXPECT_EQ(Cards()[0]->element()->GetSiblingIndex(), 1);
  ASSERT_EQ(Store().sortedBGList.size(), 41u);
  EXPECT_TRUE(Stored(BackgroundFile(Store().sortedBGList.back())));
}

TEST_F(AssetBrowserTest, ACopyShowsInItsPlaceWhenAnEditorOpensBeforeItArrives) {
  for (int i = 0; i < 30; ++i) UserCharacter("Kid " + std::to_string(i));
  Open(FileType::Character);
  shell::FileIcon* oldest = CardNamed("Kid 0");  // far along the row
  TapOn(oldest, oldest->DuplicateButton());
  StepSeconds(0.45);  // the row is settling at its start, the copy not shown yet
  shell::FileIcon* newest = CardNamed("Kid 29");
  Tap(newest->EditButton()->element());
  Step();
  ASSERT_EQ(TopScreen(), library::CharacterEditor::Instance);
  Tap("BackButton");
  Step();
  ASSERT_EQ(TopScreen(), browser());
  EXPECT_EQ(Cards()[0]->Name(), "Copy of Kid 0");
  EXPECT_TRUE(Cards()[0]->element()->activeSelf());
}

TEST_F(AssetBrowserTest, CardsOutOfSightDrawNothingAndABackgroundCardHoldsItsPictureOnlyInSight) {
  for (int i = 0; i < 30; ++i) Store().SaveBackground(*Store().CreateNewCustomBackground());
  Open(FileType::Background);
  shell::FileIcon* first = Cards().front();
  shell::FileIcon* last = Cards().back();
  EXPECT_TRUE(first->NameText()->element()->activeInHierarchy());
  EXPECT_NE(first->Picture(), nullptr);
  EXPECT_FALSE(last->NameText()->element()->activeInHierarchy());
  EXPECT_EQ(last->Picture(), nullptr);

  Reveal(last->element());
  Step();
  EXPECT_TRUE(last->NameText()->element()->activeInHierarchy());
  ASSERT_NE(last->Picture(), nullptr);
  EXPECT_EQ(last->Picture()->GetPixel(0, 0), DataManager::CreateBackgroundTexture(*Store().PremadeBackgrounds.back())->GetPixel(0, 0));
  EXPECT_FALSE(first->NameText()->element()->activeInHierarchy());
  EXPECT_EQ(first->Picture(), nullptr);
}

TEST_F(AssetBrowserTest, DeletesAreRefusedConfirmedOrCancelled) {
  auto used = UserCharacter("Used");
  auto unused = UserCharacter("Unused");
  MakeStory("Tale", {used->guid});
  Open(FileType::Character);

  // Used in a story: explained, and nothing goes.
  TapOn(CardNamed("Used"), CardNamed("Used")->DeleteButton());
  Step();
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  Tap("ConfirmButton");
  Step();
  EXPECT_TRUE(Stored(CharacterFile(used->guid)));
  EXPECT_NE(CardNamed("Used"), nullptr);

  // Cancelled: nothing goes.
  TapOn(CardNamed("Unused"), CardNamed("Unused")->DeleteButton());
  Step();
  ASSERT_NE(shell::ConfirmMenu::Instance, nullptr);
  Tap("CancelButton");
  Step();
  EXPECT_TRUE(Stored(CharacterFile(unused->guid)));
  EXPECT_NE(CardNamed("Unused"), nullptr);

  // Confirmed: the files go at once, the card after its animation; taps wait meanwhile.
  TapOn(CardNamed("Unused"), CardNamed("Unused")->DeleteButton());
  Step();
  Tap("ConfirmButton");
  EXPECT_FALSE(Stored(CharacterFile(unused->guid)));
  EXPECT_FALSE(Stored("myCharacters/images/" + unused->frames[0]));
  EXPECT_TRUE(Find("Blocker")->activeSelf());
  StepSeconds(1.5);
  EXPECT_EQ(CardNamed("Unused"), nullptr);
  EXPECT_FALSE(Find("Blocker")->activeSelf());
  EXPECT_EQ(Store().customCharacters.count(unused->guid), 0u);
}

TEST_F(AssetBrowserTest, ADocumentUsedInAStoryIsRefusedWithItsOwnSentence) {
  auto used = UserCharacter("Used");
  data::BackgroundPtr bg = Store().CreateNewCustomBackground();
  bg->name = "Castle";
  Store().SaveBackground(*bg);
  AddScene(MakeStory("Tale", {used->guid}), bg->guid);
  struct Case {
    FileType type;
    std::string card;
    std::string refusal;
  };
  const Case cases[] = {
      {FileType::Character, "Used", "Cannot delete a character that is used in a story"},
      {FileType::Background, "Castle", "Cannot delete a background that is used in a story"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    Open(c.type);
    TapOn(CardNamed(c.card), CardNamed(c.card)->DeleteButton());
    Step();
    ASSERT_NE(shell::MessageMenu::Instance, nullptr);
    EXPECT_EQ(FindComponent<engine::Text>("Message")->text, c.refusal);
    Tap("ConfirmButton");
    Step();
    EXPECT_NE(CardNamed(c.card), nullptr);
    BackKey();
    Step();
  }
}

TEST_F(AssetBrowserTest, TheEditedCardShowsTheNewNameOnReturn) {
  auto kitty = UserCharacter("Kitty");
  Open(FileType::Character);
  TapOn(CardNamed("Kitty"), CardNamed("Kitty")->EditButton());
  Step();
  ASSERT_NE(library::CharacterEditor::Instance, nullptr);
  EXPECT_EQ(DataManager::OpenFile, kitty->guid);
  Tap("NameEntry");
  for (int i = 0; i < 5; ++i) app().engine().input().Backspace(), Step();
  app().engine().input().TypeText("Tiger");
  Step();
  app().engine().input().Return();
  Step();
  EXPECT_EQ(StoredCharacter(kitty->guid)->name, "Tiger");
  Tap("BackButton");
  Step();
  EXPECT_EQ(TopScreen(), browser());
  EXPECT_EQ(Cards()[0]->Name(), "Tiger");
}

TEST_F(AssetBrowserTest, AnEditedBackgroundCardShowsItsNewNameOnReturn) {
  Store().SaveBackground(*Store().CreateNewCustomBackground());
  Open(FileType::Background);
  shell::FileIcon* card = Cards()[0];
  TapOn(card, card->EditButton());
  ASSERT_NE(draw::BackgroundEditor::Instance, nullptr);
  Tap("NameField");
  app().engine().input().TypeText("!");
  Step();
  app().engine().input().Return();
  Step();
  BackKey();
  Step();
  ASSERT_EQ(TopScreen(), browser());
  EXPECT_EQ(Cards()[0]->Name(), "New Background!");
  EXPECT_NE(Cards()[0]->Picture(), nullptr);
}

TEST_F(AssetBrowserTest, ABackgroundChosenFromTheSceneEditorOnlyClosesTheLibrary) {
  auto story = MakeStory("Tale", {Premade("Leo")});
  auto scene = AddScene(story, FirstBackground());
  DataManager::OpenStory = story;
  DataManager::OpenScene = scene;
  staging::SceneEditor::Show(story, scene);
  Step();
  Tap("BackgroundsButton");
  Step();
  ASSERT_EQ(TopScreen(), browser());
  EXPECT_EQ(browser()->HeaderText()->text, "Select a Background");
  EXPECT_TRUE(CardNamed(Store().PremadeBackgrounds[0]->name)->IsSelected());
  shell::FileIcon* other = CardNamed(Store().PremadeBackgrounds[1]->name);
  TapOn(other, other->SelectButton());
  EXPECT_EQ(scene->background, Store().PremadeBackgrounds[1]->guid);
  EXPECT_EQ(TopScreen(), staging::SceneEditor::Instance);
  EXPECT_EQ(StackSize(), 2);
}

TEST_F(AssetBrowserTest, AnEditedCardWhoseDocumentIsGoneIsForgotten) {
  auto kitty = UserCharacter("Kitty");
  Open(FileType::Character);
  TapOn(CardNamed("Kitty"), CardNamed("Kitty")->EditButton());
  Step();
  Store().DeleteCharacter(*kitty);
  BackKey();
  Step();
  EXPECT_EQ(browser()->LastEditedFile(), nullptr);
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

TEST_F(AssetBrowserTest, LeavingTheLibraryDropsAPendingBackgroundChoice) {
  auto story = MakeStory("Tale");
  DataManager::OpenStory = story;
  auto scene = Store().CreateNewScene();
  DataManager::OpenScene = scene;
  DataManager::InitialSelection = true;
  Open(FileType::Background);
  BackKey();
  Step();
  EXPECT_FALSE(DataManager::InitialSelection);
  EXPECT_TRUE(scene->background.IsEmpty());
}

}  // namespace
