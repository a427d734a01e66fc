// The character and background libraries driven through their cards: order, headers and modes,
// creating and duplicating, choosing for a story or a scene, deleting with its checks, and the
// card brought up to date after its editor.
#include <gtest/gtest.h>

#include <cmath>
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
#include "support/DialogPicturesSeen.h"
#include "library/LibraryTestData.h"

using data::DataManager;
using data::FileType;
using library::AssetBrowser;
using testing_support::AppTest;
using namespace library_test;

namespace {

// Works the asset library through taps on its cards and checks the cards on screen against the
// store and the saved files. A test first makes its characters, backgrounds, stories or scenes,
// sets DataManager's OpenStory, OpenScene or CharacterIndex where the library should see them, and
// then calls Open. After that it finds a card by name or index, taps one of its buttons and steps
// the app before looking at the result.
class AssetBrowserTest : public AppTest {
 protected:
  // Read afresh on each call, because choosing a card closes the library and leaves Instance null.
  AssetBrowser* browser() { return AssetBrowser::Instance; }
  std::vector<shell::FileIcon*> Cards() { return browser()->Cards(); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (shell::FileIcon* card : Cards()) out.push_back(card->Name());
    return out;
  }
  // Hides the helper of the same name, so the namespace must be spelled out: an unqualified call
  // would find this one-argument member and not compile.
  shell::FileIcon* CardNamed(const std::string& name) { return library_test::CardNamed(Cards(), name); }
  // Looks at the button's own switch and not at its parents, so a card scrolled out of sight still
  // tells which buttons it offers. A null button counts as not shown.
  static bool Shown(engine::Button* button) { return button && button->element()->activeSelf(); }
  void Open(FileType type) {
    AssetBrowser::Show(type);
    Step();
  }
  // Checks the button before scrolling to the card, since a hidden button can't be tapped. A
  // failed ASSERT leaves only this helper and the test runs on. There is no Step after the tap, so
  // the caller can look at the state before any animation has moved.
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
    // The two characters made above take places 0 and 1; from place 2 on the cards are built-ins.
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
  // One story and one scene serve every case; a case only decides whether DataManager points at
  // them.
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
    // Closed at the end of each case so that the next Open builds the library under its own story
    // and scene.
    AssetBrowser::Close();
    Step();
  }
}

// Choosing shows only the choice: no edit, copy or delete beside the select button, where one
// slip would copy a character or open an editor.
TEST_F(AssetBrowserTest, InSelectModeTheStorysCharactersAreMarkedAndCardsOfferOnlyTheChoice) {
  auto kitty = UserCharacter("Kitty");
  UserCharacter("Other");
  auto story = MakeStory("Tale", {kitty->guid, Premade("Leo")});
  auto scene = AddScene(story, FirstBackground());
  // The main menu beneath clears the open story each time a library closes.
  auto choose = [&](FileType type) {
    AssetBrowser::Close();
    Step();
    DataManager::OpenStory = story;
    DataManager::OpenScene = scene;
    Open(type);
  };
  choose(FileType::Character);
  EXPECT_TRUE(CardNamed("Kitty")->IsSelected());
  EXPECT_TRUE(CardNamed("Leo")->IsSelected());
  EXPECT_FALSE(CardNamed("Other")->IsSelected());
  const size_t characters = Cards().size();
  for (FileType type : {FileType::Character, FileType::Background}) {
    choose(type);
    for (shell::FileIcon* card : Cards()) {
      SCOPED_TRACE(card->Name());
      EXPECT_TRUE(Shown(card->SelectButton()));
      EXPECT_FALSE(Shown(card->EditButton()));
      EXPECT_FALSE(Shown(card->DuplicateButton()));
      EXPECT_FALSE(Shown(card->DeleteButton()));
    }
  }
  // Where the copy button was, a tap copies nothing.
  choose(FileType::Character);
  shell::FileIcon* other = CardNamed("Other");
  Reveal(other->element());
  Step();
  Tap(other->DuplicateButton()->element());
  StepSeconds(0.6);
  EXPECT_EQ(Cards().size(), characters);
  EXPECT_EQ(TopScreen(), browser());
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
  // The slot decides the outcome. Slot 1 of {a} is one past the end, so b is appended; slot 1 of
  // {a, b} is taken, so c replaces b. Choosing b for slot 0 when it already sits in slot 1 changes
  // nothing, so no character appears twice, and slot 4 of a cast of four adds nobody.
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
    // Gives the second character a program, though an empty one, so that in the "replace" case b
    // has something in the scene to lose.
    if (k.before.size() > 1) scene->actorData[k.before[1]].commands = std::vector<data::CommandData>{};
    DataManager::OpenStory = story;
    DataManager::CharacterIndex = k.slot;
    Open(FileType::Character);
    shell::FileIcon* card = CardNamed(Store().GetCharacter(k.chosen)->name);
    TapOn(card, card->SelectButton());
    Step();
    EXPECT_EQ(story->characters, k.after);
    // The library closes after every choice, also when the cast stays as it was.
    EXPECT_EQ(AssetBrowser::Instance, nullptr);
    // A replaced character leaves every scene of the story, its program with it.
    for (const data::Guid& was : k.before) {
      // For "replace", {a, b} becomes {a, c}: a must still have its entry in the scene and b must
      // not.
      const bool kept = std::find(k.after.begin(), k.after.end(), was) != k.after.end();
      EXPECT_EQ(scene->actorData.Contains(was), kept);
    }
  }
}

// The two libraries, for the tests that go through both: what a new document is called, the
// store's list of the user's documents, and the library's editor.
struct Library {
  FileType type;
  const char* newName;
  const std::vector<data::Guid>& (*documents)();
  shell::Menu<void>* (*editor)();
};
const Library LIBRARIES[] = {
    {FileType::Character, "New Character", []() -> const std::vector<data::Guid>& { return Store().sortedCharacterList; },
     []() -> shell::Menu<void>* { return library::CharacterEditor::Instance; }},
    {FileType::Background, "New Background", []() -> const std::vector<data::Guid>& { return Store().sortedBGList; },
     []() -> shell::Menu<void>* { return draw::BackgroundEditor::Instance; }},
};

// "New" makes a document, saves it and opens it in its editor at once; back in the library its
// card comes first, after the "+" card.
TEST_F(AssetBrowserTest, NewOpensTheNewDocumentInItsEditorAndItsCardComesFirst) {
  for (const Library& k : LIBRARIES) {
    SCOPED_TRACE(k.newName);
    Open(k.type);
    Tap("NewCard");
    Step();
    ASSERT_EQ(k.documents().size(), 1u);
    const data::Guid made = k.documents()[0];
    EXPECT_EQ(TopScreen(), k.editor());
    EXPECT_EQ(DataManager::OpenFile, made);
    EXPECT_TRUE(Stored(k.type == FileType::Character ? CharacterFile(made) : BackgroundFile(made)));
    BackKey();
    Step();
    ASSERT_EQ(TopScreen(), browser());
    StepSeconds(0.6);
    ASSERT_EQ(Cards()[0]->Name(), k.newName);
    EXPECT_TRUE(Cards()[0]->element()->activeSelf());
    EXPECT_EQ(Cards()[0]->element()->GetSiblingIndex(), 1);
    EXPECT_TRUE(Shown(Cards()[0]->EditButton()));
    BackKey();
    Step();
  }
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

// A copy stays in the library, first in its row, and is saved.
TEST_F(AssetBrowserTest, DuplicatedCardsComeFirstAndAreSaved) {
  Open(FileType::Character);
  shell::FileIcon* leo = CardNamed("Leo");
  TapOn(leo, leo->DuplicateButton());
  StepSeconds(0.6);
  EXPECT_EQ(TopScreen(), browser());
  EXPECT_EQ(Cards()[0]->Name(), "Copy of Leo");
  shell::FileIcon* copy = Cards()[0];
  TapOn(copy, copy->DuplicateButton());
  StepSeconds(0.6);
  EXPECT_EQ(Cards()[0]->Name(), "Copy of Copy of Leo");
  EXPECT_EQ(Cards()[1]->Name(), "Copy of Leo");
  ASSERT_EQ(Store().sortedCharacterList.size(), 2u);
  for (const data::Guid& id : Store().sortedCharacterList) EXPECT_TRUE(Stored(CharacterFile(id)));
  EXPECT_EQ(log().Count(engine::LogLevel::Error), 0);
}

// A tap on a card's picture opens the user's own document in its editor, as its edit button
// does; a built-in one, which cannot be edited, stays; while choosing, the picture chooses.
TEST_F(AssetBrowserTest, ATapOnACardsPictureOpensItOrWhileChoosingChoosesIt) {
  UserCharacter("Kitty");
  Store().SaveBackground(*Store().CreateNewCustomBackground());
  for (const Library& k : LIBRARIES) {
    SCOPED_TRACE(k.newName);
    Open(k.type);
    shell::FileIcon* own = Cards()[0];
    const std::string name = own->Name();
    TapOn(own, own->PictureButton());
    Step();
    EXPECT_EQ(TopScreen(), k.editor());
    EXPECT_EQ(DataManager::OpenFile, k.documents()[0]);
    BackKey();
    Step();
    ASSERT_EQ(TopScreen(), browser());

    shell::FileIcon* builtIn = Cards().back();
    TapOn(builtIn, builtIn->PictureButton());
    Step();
    EXPECT_EQ(TopScreen(), browser());
    BackKey();
    Step();
  }

  auto story = MakeStory("Tale");
  DataManager::OpenStory = story;
  DataManager::CharacterIndex = 0;
  Open(FileType::Character);
  shell::FileIcon* leo = CardNamed("Leo");
  TapOn(leo, leo->PictureButton());
  Step();
  EXPECT_NE(TopScreen(), browser());
  EXPECT_EQ(story->characters, std::vector<data::Guid>{Premade("Leo")});
}

TEST_F(AssetBrowserTest, ADuplicatedBuiltInBackgroundScrollsTheRowBackWithinHalfASecond) {
  for (int i = 0; i < 40; ++i) Store().SaveBackground(*Store().CreateNewCustomBackground());
  Open(FileType::Background);
  // The last card, a built-in one, at the far end of a long row: 16,000 units from the start.
  shell::FileIcon* last = Cards().back();
  // Taken before the tap, as the copy's expected name is built from it.
  const std::string source = last->Name();
  TapOn(last, last->DuplicateButton());
  engine::Element* row = last->element()->parent();
  // Read straight after the tap, while the row is still at its far end; this proves that the
  // scroll back measured below really had a long way to go.
  EXPECT_LT(row->anchoredPosition.x, -15000);
  StepSeconds(0.55);
  EXPECT_NEAR(row->anchoredPosition.x, 0, 1);
  EXPECT_EQ(Cards()[0]->Name(), "Copy of " + source);
  EXPECT_TRUE(Cards()[0]->element()->activeSelf());
  EXPECT_EQ(Cards()[0]->element()->GetSiblingIndex(), 1);
  // The 40 made above and the copy; built-ins are not in this list.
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
  // Tapped directly and not through TapOn, whose Reveal and extra Step would disturb the row and
  // the timing this test depends on.
  Tap(newest->EditButton()->element());
  Step();
  ASSERT_EQ(TopScreen(), library::CharacterEditor::Instance);
  Tap("BackButton");
  Step();
  ASSERT_EQ(TopScreen(), browser());
  EXPECT_EQ(Cards()[0]->Name(), "Copy of Kid 0");
  // Coming back from the editor must leave the copy switched on, although the editor opened before
  // its arrival had finished.
  EXPECT_TRUE(Cards()[0]->element()->activeSelf());
}

// A flick sends the row gliding. A finger on it while it still goes fast stops it and opens
// nothing; the next tap opens the card. Once it has slowed down, the first tap opens the card.
TEST_F(AssetBrowserTest, ATapAfterAFlickOpensTheCardOnceTheRowHasSlowedOrStopped) {
  for (int i = 0; i < 30; ++i) UserCharacter("Kid " + std::to_string(i));
  Open(FileType::Character);
  engine::Element* row = Cards()[0]->element()->parent();
  // The card whose edit button stands nearest the middle of the screen.
  auto middleCard = [this] {
    shell::FileIcon* nearest = nullptr;
    float best = 1e9f;
    for (shell::FileIcon* card : Cards()) {
      const float off = std::abs(card->EditButton()->element()->WorldRect().center().x - 960);
      if (off < best) best = off, nearest = card;
    }
    return nearest;
  };
  struct Case {
    const char* when;
    double glide;  // seconds after the flick
    bool firstTapOpens;
  };
  for (const Case& k : {Case{"at once", 0, false}, Case{"slowed down", 2, true}}) {
    SCOPED_TRACE(k.when);
    row->anchoredPosition.x = 0;
    Step();
    app().Drag({1600, 450}, {700, 450}, 4);
    StepSeconds(k.glide);
    const float gliding = row->anchoredPosition.x;
    Step();
    ASSERT_NE(row->anchoredPosition.x, gliding);
    shell::FileIcon* card = middleCard();
    Tap(card->EditButton()->element());
    const float stopped = row->anchoredPosition.x;
    Step(10);
    EXPECT_EQ(row->anchoredPosition.x, stopped);
    if (!k.firstTapOpens) {
      EXPECT_EQ(TopScreen(), browser());
      Tap(card->EditButton()->element());
    }
    Step();
    ASSERT_EQ(TopScreen(), library::CharacterEditor::Instance);
    EXPECT_EQ(Store().GetCharacter(DataManager::OpenFile)->name, card->Name());
    Tap("BackButton");
    Step();
    ASSERT_EQ(TopScreen(), browser());
  }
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
  // The last card is the last built-in background, so its picture is compared with one freshly
  // made from that document.
  EXPECT_EQ(last->Picture()->GetPixel(0, 0), DataManager::CreateBackgroundTexture(*Store().PremadeBackgrounds.back())->GetPixel(0, 0));
  EXPECT_FALSE(first->NameText()->element()->activeInHierarchy());
  // Scrolling away lets go of the picture, so a long row holds pictures only for the cards in
  // view.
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
  // Checked with no Step after the tap: the document and its image must already be gone while the
  // card is still playing its animation.
  EXPECT_FALSE(Stored(CharacterFile(unused->guid)));
  EXPECT_FALSE(Stored("myCharacters/images/" + unused->frames[0]));
  EXPECT_TRUE(Find("Blocker")->activeSelf());
  // Outlasts the card's animation, after which the card is gone and the blocker lets taps through
  // again.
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

// Which one, and what stops it, without reading: the document's own picture, a "no", and the
// pictures of the stories (for a background, the scenes) that use it, each with its name.
TEST_F(AssetBrowserTest, ARefusalShowsTheDocumentAndWhatUsesItAsPictures) {
  using testing_support::SamePixels;
  auto used = UserCharacter("Used", "Leo");
  auto other = UserCharacter("Other");
  data::BackgroundPtr bg = Store().CreateNewCustomBackground();
  bg->name = "Castle";
  Store().SaveBackground(*bg);
  auto tale = MakeStory("Tale", {used->guid, Premade("Mia")});
  auto song = MakeStory("Song", {Premade("Mia"), used->guid});
  MakeStory("Elsewhere", {other->guid});
  AddScene(tale, FirstBackground());
  data::ScenePtr taleCastle = AddScene(tale, bg->guid);
  data::ScenePtr songCastle = AddScene(song, bg->guid);

  // The character: its first frame, then both stories as their cards show them (the cast two
  // by two, the first at the top left).
  Open(FileType::Character);
  TapOn(CardNamed("Used"), CardNamed("Used")->DeleteButton());
  Step();
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(FindComponent<engine::Text>("Message")->text, "Cannot delete a character that is used in a story");
  EXPECT_EQ(testing_support::DialogPictureNames(), (std::vector<std::string>{"Used", "Tale", "Song"}));
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"NoMark"}));
  auto seen = testing_support::DialogPicturesShown();
  ASSERT_EQ(seen.size(), 3u);
  const engine::TexturePtr frame = Store().GetCharacterFrame(used->guid, 0);
  EXPECT_EQ(seen[0].picture, frame);
  auto corner = [](const engine::TexturePtr& story, bool left) {  // the story picture's top quarter
    const int f = data::FRAME_SIZE;
    auto out = engine::Texture::Create(f, f, engine::Color32::Clear());
    for (int y = 0; y < f; ++y)
      for (int x = 0; x < f; ++x) out->SetPixel(x, y, story->GetPixel((left ? 0 : f + 1) + x, f + 1 + y));
    return out;
  };
  EXPECT_TRUE(SamePixels(corner(seen[1].picture, true), frame));   // first in Tale
  EXPECT_TRUE(SamePixels(corner(seen[2].picture, false), frame));  // second in Song
  EXPECT_FALSE(SamePixels(corner(seen[1].picture, false), frame));
  Tap("ConfirmButton");
  Step();

  // The background: the scenes that show it, named by story and number.
  AssetBrowser::Close();
  Step();
  Open(FileType::Background);
  TapOn(CardNamed("Castle"), CardNamed("Castle")->DeleteButton());
  Step();
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(FindComponent<engine::Text>("Message")->text, "Cannot delete a background that is used in a story");
  EXPECT_EQ(testing_support::DialogPictureNames(),
            (std::vector<std::string>{"Castle", "Tale, Scene 2", "Song, Scene 1"}));
  seen = testing_support::DialogPicturesShown();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_TRUE(SamePixels(seen[0].picture, DataManager::CreateBackgroundTexture(*bg)));
  EXPECT_TRUE(SamePixels(seen[1].picture, Store().CreateSceneTexture(*taleCastle)));
  EXPECT_TRUE(SamePixels(seen[2].picture, Store().CreateSceneTexture(*songCastle)));
  Tap("ConfirmButton");
  Step();
  AssetBrowser::Close();
  Step();

  // A question shows the document alone, beside the trash.
  auto free = UserCharacter("Free", "Leo");
  Open(FileType::Character);
  TapOn(CardNamed("Free"), CardNamed("Free")->DeleteButton());
  Step();
  ASSERT_NE(shell::ConfirmMenu::Instance, nullptr);
  EXPECT_EQ(FindComponent<engine::Text>("Message")->text, "Are you sure you want to delete this character?");
  EXPECT_EQ(testing_support::DialogPictureNames(), (std::vector<std::string>{"Free"}));
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"DeleteMark"}));
  EXPECT_EQ(testing_support::DialogPicturesShown()[0].picture, Store().GetCharacterFrame(free->guid, 0));
}

TEST_F(AssetBrowserTest, TheEditedCardShowsTheNewNameOnReturn) {
  auto kitty = UserCharacter("Kitty");
  Open(FileType::Character);
  TapOn(CardNamed("Kitty"), CardNamed("Kitty")->EditButton());
  Step();
  ASSERT_NE(library::CharacterEditor::Instance, nullptr);
  EXPECT_EQ(DataManager::OpenFile, kitty->guid);
  Tap("NameEntry");
  // Five presses clear the five letters of "Kitty". The comma keeps the Step inside the loop, so
  // each press gets its own frame.
  for (int i = 0; i < 5; ++i) app().engine().input().Backspace(), Step();
  app().engine().input().TypeText("Tiger");
  Step();
  app().engine().input().Return();
  Step();
  // Checked before leaving the editor: Return alone has to save the name.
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
  // The old name is not cleared, so the typed character lands at its end and gives "New
  // Background!".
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
  // The scene's current background is the one marked when the library opens.
  EXPECT_TRUE(CardNamed(Store().PremadeBackgrounds[0]->name)->IsSelected());
  shell::FileIcon* other = CardNamed(Store().PremadeBackgrounds[1]->name);
  TapOn(other, other->SelectButton());
  EXPECT_EQ(scene->background, Store().PremadeBackgrounds[1]->guid);
  EXPECT_EQ(TopScreen(), staging::SceneEditor::Instance);
  // The library has left the stack and no second scene editor was put on top of the first.
  EXPECT_EQ(StackSize(), 2);
}

TEST_F(AssetBrowserTest, AnEditedCardWhoseDocumentIsGoneIsForgotten) {
  auto kitty = UserCharacter("Kitty");
  Open(FileType::Character);
  TapOn(CardNamed("Kitty"), CardNamed("Kitty")->EditButton());
  Step();
  // Deleted behind the open editor, so on return the library has no document from which to refresh
  // the card. It must drop its note of the edited card without logging an error.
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
  // Marks a background choice as pending for the new scene. Going back without choosing must clear
  // the mark and leave the scene's background empty.
  DataManager::InitialSelection = true;
  Open(FileType::Background);
  BackKey();
  Step();
  EXPECT_FALSE(DataManager::InitialSelection);
  EXPECT_TRUE(scene->background.IsEmpty());
}

}  // namespace
