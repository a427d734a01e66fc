// The scene editor driven as a child drives it: characters dragged from their slots onto the
// grid, around it and off it, through the headless app's pointer, with what reaches storage
// read back from the files.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "code/CodeEditor.h"
#include "content/SceneEditorTemplate.h"
#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/App.h"
#include "engine/Button.h"
#include "engine/Files.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "playback/StoryPlayer.h"
#include "shell/MenuManager.h"
#include "shell/MessageMenu.h"
#include "staging/DragToken.h"
#include "staging/SceneEditor.h"
#include "support/AppTest.h"
#include "support/LookTest.h"
#include "support/Program.h"

namespace {

using data::DataManager;
using data::Guid;
using engine::Element;
using engine::LogLevel;
using engine::Vec2;
using staging::DragToken;
using staging::SceneEditor;

class SceneEditorTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    store = DataManager::Instance;
    ASSERT_NE(store, nullptr);
    ASSERT_GE(store->premadeCharacterList.size(), 4u);
  }

  // What New Story leads to until the libraries exist: a saved story of the first `cast`
  // built-in characters with one scene on the first built-in background, opened here.
  void OpenNewStory(int cast = 3) {
    story = std::make_shared<data::StoryData>();
    story->guid = Guid::NewGuid();
    story->name = "New Story";
    for (int i = 0; i < cast; ++i) story->characters.push_back(store->premadeCharacterList[size_t(i)]);
    scene = store->CreateNewScene();
    scene->background = store->PremadeBackgrounds.at(0)->guid;
    story->scenes.push_back(scene->guid);
    ASSERT_TRUE(store->SaveStory(story));
    ASSERT_TRUE(store->SaveScene(*scene));
    Open();
  }
  void Open() {
    DataManager::OpenStory = story;
    DataManager::OpenScene = scene;
    SceneEditor::Show(story, scene);
    Step();
    ASSERT_EQ(TopScreen(), Editor());
  }

  static SceneEditor* Editor() { return SceneEditor::Instance; }
  Guid Cast(int i) const { return story->characters[size_t(i)]; }
  data::ActorData& Actor(int i) { return *scene->actorData.Find(Cast(i)); }

  // The scene as its file holds it now.
  std::shared_ptr<data::SceneData> SceneOnDisk() const {
    auto text = engine::Files::ReadText(store->sceneFolderPath + "/" + scene->guid.ToString() + ".scene");
    return text ? data::FileFormat::ReadScene(*text) : nullptr;
  }

  // Canvas points of the grid and the slots.
  Element* Grid() { return Find("Grid"); }
  Vec2 GridPoint(float cellX, float cellY) {
    Element* g = Grid();
    const engine::Rect r = g->rect();
    return g->LocalToScreen({r.x + cellX * r.width / 13, r.y + cellY * r.height / 13});
  }
  Vec2 Cell(int x, int y) { return GridPoint(float(x) + 0.5f, float(y) + 0.5f); }
  Vec2 Slot(int i) { return Find("Slot" + std::to_string(i))->WorldRect().center(); }

  void DragTo(Vec2 from, Vec2 to) { app().Drag(from, to, 8); }
  using AppTest::Tap;
  void Tap(Vec2 at) { Tap(at.x, at.y); }
  bool Dimmed(int slot) {
    return FindElement(Find("Slot" + std::to_string(slot)), "Portrait")->GetComponent<engine::CanvasGroup>()->enabled();
  }

  bool Picked(int slot) { return FindElement(Find("Slot" + std::to_string(slot)), "Picked")->activeInHierarchy(); }

  // The scene's file has the character on cell (x, y).
  void ExpectStoredOn(int character, int x, int y) {
    auto disk = SceneOnDisk();
    ASSERT_NE(disk, nullptr);
    const data::ActorData* saved = disk->actorData.Find(Cast(character));
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->inScene);
    EXPECT_EQ(saved->startX, x);
    EXPECT_EQ(saved->startY, y);
  }

  void ExpectTokenOn(int character, int x, int y) {
    DragToken* token = Editor()->TokenOf(Cast(character));
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(token->IsDragging());
    EXPECT_EQ(token->element()->parent(), Grid());
    const engine::Rect r = token->element()->WorldRect();
    const Vec2 centre = Cell(x, y);
    EXPECT_NEAR(r.center().x, centre.x, 0.01f);
    EXPECT_NEAR(r.center().y, centre.y, 0.01f);
    EXPECT_NEAR(r.width, Grid()->WorldRect().width / 13, 0.01f);
  }

  DataManager* store = nullptr;
  data::StoryPtr story;
  data::ScenePtr scene;
};

TEST_F(SceneEditorTest, OpeningGivesEveryCharacterAnActorAndMakesItsSceneTheOpenOne) {
  OpenNewStory();
  DataManager::OpenStory = nullptr;
  DataManager::OpenScene = nullptr;
  Editor()->LoadScene(story, scene);
  EXPECT_EQ(DataManager::OpenStory, story);
  EXPECT_EQ(DataManager::OpenScene, scene);
  ASSERT_EQ(scene->actorData.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Actor(i), data::ActorData{}) << i;
  EXPECT_TRUE(Editor()->Tokens().empty());
  EXPECT_EQ(Find("Title")->GetComponent<engine::Text>()->text, "New Scene");
  EXPECT_TRUE(Grid()->GetComponent<draw::TileCanvas>()->HasTiles());
  // The app's route to the background library shows its button.
  EXPECT_TRUE(Find("BackgroundsButton")->activeSelf());
}

TEST_F(SceneEditorTest, ASlotDraggedOntoACellPlacesTheCharacterThereAndSavesIt) {
  OpenNewStory();
  DragTo(Slot(1), Cell(4, 2));
  EXPECT_TRUE(Actor(1).inScene);
  EXPECT_EQ(Actor(1).startX, 4);
  EXPECT_EQ(Actor(1).startY, 2);
  ExpectTokenOn(1, 4, 2);
  // Saved at the drop: a crash now loses nothing.
  ExpectStoredOn(1, 4, 2);
  // The slot shows its character is out on the grid; the others stay bright.
  EXPECT_TRUE(Dimmed(1));
  EXPECT_FALSE(Dimmed(0));

  // A placed token dragged to another cell moves there.
  DragTo(Cell(4, 2), Cell(10, 11));
  ExpectTokenOn(1, 10, 11);
  EXPECT_EQ(SceneOnDisk()->actorData.Find(Cast(1))->startX, 10);
}

TEST_F(SceneEditorTest, ATokenDraggedOffTheGridLeavesTheSceneKeepingItsProgramAndComesBackAnew) {
  OpenNewStory();
  DragTo(Slot(0), Cell(3, 3));
  testing_support::Program program;
  program.Move(0);
  program.Say("Hi", 2);
  Actor(0).commands = program.list;

  DragTo(Cell(3, 3), GridPoint(-0.5f, 3.5f));  // along row 3, out over the left edge
  Step();  // the token's destruction takes effect
  EXPECT_EQ(Editor()->TokenOf(Cast(0)), nullptr);
  EXPECT_EQ(Find("DragToken"), nullptr);
  EXPECT_FALSE(Actor(0).inScene);
  EXPECT_EQ(Actor(0).startX, 0);  // the last cell it was on
  EXPECT_EQ(Actor(0).startY, 3);
  EXPECT_EQ(Actor(0).commands, program.list);
  EXPECT_TRUE(log().Contains(LogLevel::Info, "Character removed from scene"));
  EXPECT_FALSE(SceneOnDisk()->actorData.Find(Cast(0))->inScene);
  EXPECT_FALSE(Dimmed(0));

  DragTo(Slot(0), Cell(8, 1));
  ExpectTokenOn(0, 8, 1);
  EXPECT_EQ(Actor(0).commands, program.list);
}

TEST_F(SceneEditorTest, TheSlotOfAPlacedCharacterGivesNoSecondToken) {
  OpenNewStory();
  DragTo(Slot(2), Cell(5, 5));
  log().Clear();
  DragTo(Slot(2), Cell(0, 0));
  EXPECT_TRUE(log().Contains(LogLevel::Info, "Character already in scene"));
  EXPECT_EQ(Editor()->Tokens().size(), 1u);
  ExpectTokenOn(2, 5, 5);
}

TEST_F(SceneEditorTest, ATapOnACharacterThenATapOnACellPlacesItThereAndSavesIt) {
  OpenNewStory();
  Tap(Slot(1));
  EXPECT_EQ(Editor()->PickedSlot(), 1);
  EXPECT_TRUE(Picked(1));
  EXPECT_GT(Find("Slot1")->localScale.x, 1.0f);  // stands out of the row
  EXPECT_FALSE(Picked(0));
  EXPECT_TRUE(Editor()->Tokens().empty());

  Tap(Cell(4, 2));
  StepSeconds(0.5);  // its landing bounce
  ExpectTokenOn(1, 4, 2);
  EXPECT_TRUE(Actor(1).inScene);
  ExpectStoredOn(1, 4, 2);
  EXPECT_TRUE(Dimmed(1));
  EXPECT_EQ(Editor()->PickedSlot(), -1);
  EXPECT_FALSE(Picked(1));
  EXPECT_FLOAT_EQ(Find("Slot1")->localScale.x, 1.0f);

  // A placed character is picked by its token or its slot, its cell outlined, and a tap on a
  // cell moves it: still one token.
  Tap(Cell(4, 2));
  EXPECT_EQ(Editor()->PickedSlot(), 1);
  Step();
  EXPECT_TRUE(Find("CellMarker")->activeInHierarchy());
  Tap(Cell(10, 11));
  StepSeconds(0.5);
  ExpectTokenOn(1, 10, 11);
  EXPECT_EQ(Editor()->Tokens().size(), 1u);
  EXPECT_EQ(SceneOnDisk()->actorData.Find(Cast(1))->startX, 10);
  Tap(Slot(1));
  Tap(Cell(0, 12));
  StepSeconds(0.5);
  ExpectTokenOn(1, 0, 12);
  EXPECT_FALSE(Find("CellMarker")->activeInHierarchy());

  // A tap on a cell with nothing picked does nothing.
  Tap(Cell(6, 6));
  EXPECT_EQ(Editor()->Tokens().size(), 1u);
  EXPECT_FALSE(Actor(0).inScene);
}

// The tap alternative to dragging a character off the grid: picked (by its token or its slot),
// its slot shows a homeward arrow, and a tap there takes it off, saved as that drop would be.
TEST_F(SceneEditorTest, APickedCharacterOnTheGridGoesHomeWithATapOnItsSlot) {
  OpenNewStory();
  auto home = [&](int slot) { return FindElement(Find("Slot" + std::to_string(slot)), "Home")->activeInHierarchy(); };
  Tap(Slot(0));
  EXPECT_FALSE(home(0));  // not on the grid: nothing to bring back
  Tap(Cell(3, 3));
  Tap(Slot(1));
  Tap(Cell(8, 3));
  StepSeconds(0.5);
  ASSERT_EQ(Editor()->Tokens().size(), 2u);
  for (const char* how : {"by its token", "by its slot"}) {
    SCOPED_TRACE(how);
    if (std::string(how) == "by its token") Tap(Cell(3, 3));
    else Tap(Slot(0));
    ASSERT_EQ(Editor()->PickedSlot(), 0);
    EXPECT_TRUE(home(0));
    EXPECT_FALSE(home(1));
    Tap(Slot(0));
    Step();
    EXPECT_EQ(Editor()->TokenOf(Cast(0)), nullptr);
    EXPECT_FALSE(Actor(0).inScene);
    EXPECT_FALSE(SceneOnDisk()->actorData.Find(Cast(0))->inScene);
    EXPECT_FALSE(Dimmed(0));
    EXPECT_FALSE(home(0));
    EXPECT_EQ(Editor()->PickedSlot(), -1);
    ExpectTokenOn(1, 8, 3);  // the other stays
    Tap(Slot(0));
    Tap(Cell(3, 3));  // back for the next way
    StepSeconds(0.5);
  }
}

TEST_F(SceneEditorTest, APickEndsWithATapOnItAgainElsewhereOrADrag) {
  OpenNewStory();
  struct Case {
    const char* how;
    std::function<void()> let_go;
  };
  const Case cases[] = {
      {"the picked slot again", [&] { Tap(Slot(0)); }},
      {"the header", [&] { Tap("Header"); }},
      {"the empty backdrop", [&] { Tap(Find("Panel")->WorldRect().xMin() + 20, Find("Panel")->WorldRect().yMin() + 20); }},
      {"a drag from another slot", [&] { DragTo(Slot(2), Cell(1, 1)); }},
      {"a drag of the token placed just now", [&] { DragTo(Cell(1, 1), Cell(2, 2)); }},
      {"an empty slot", [&] {
         OpenNewStory(2);
         Tap(Slot(0));
         Tap(Slot(3));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Tap(Slot(0));
    ASSERT_EQ(Editor()->PickedSlot(), 0);
    c.let_go();
    EXPECT_EQ(Editor()->PickedSlot(), -1);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Picked(i)) << i;
    // The cell tapped now gets nobody.
    Tap(Cell(7, 7));
    EXPECT_FALSE(Actor(0).inScene);
  }

  // Another character tapped while one is picked is picked instead.
  Tap(Slot(0));
  Tap(Slot(1));
  EXPECT_EQ(Editor()->PickedSlot(), 1);
  EXPECT_FALSE(Picked(0));
  EXPECT_TRUE(Picked(1));
}

TEST_F(SceneEditorTest, PointsOnTheRightAndTopBordersOrHalfACellOutAreOffTheGrid) {
  OpenNewStory();
  struct Case {
    const char* where;
    Vec2 cells;  // in cells from the grid's lower-left corner
    bool onGrid;
    Vec2 cell;
  };
  const Case cases[] = {
      {"lower-left corner", {0, 0}, true, {0, 0}},
      {"just inside the upper-right corner", {12.99f, 12.99f}, true, {12, 12}},
      {"on the right border", {13, 6.5f}, false, {0, 0}},
      {"on the top border", {6.5f, 13}, false, {0, 0}},
      {"half a cell left", {-0.5f, 6.5f}, false, {0, 0}},
      {"half a cell below", {6.5f, -0.5f}, false, {0, 0}},
      {"middle of (4, 2)", {4.5f, 2.5f}, true, {4, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Vec2 cell{-1, -1};
    EXPECT_EQ(DragToken::GetGridCoord(Grid(), GridPoint(c.cells.x, c.cells.y), {13, 13}, cell), c.onGrid);
    EXPECT_EQ(cell, c.cell);
  }

  // Let go exactly on the right border: the character is not placed.
  DragTo(Slot(0), GridPoint(13, 6.5f));
  Step();
  EXPECT_FALSE(Actor(0).inScene);
  EXPECT_TRUE(Editor()->Tokens().empty());
}

TEST_F(SceneEditorTest, AFingerThatMovesAndLiftsInOneFrameDropsWhereItLifted) {
  OpenNewStory();
  app().Press(Slot(0).x, Slot(0).y);
  Step();
  for (Vec2 p : {Slot(0) + Vec2{60, 0}, Cell(2, 2)}) {
    app().MoveTo(p.x, p.y);
    Step();
  }
  EXPECT_TRUE(Editor()->IsDragging());
  EXPECT_TRUE(Find("CellMarker")->activeInHierarchy());  // the cell under the finger is outlined
  app().MoveTo(Cell(9, 7).x, Cell(9, 7).y);
  app().Release();
  Step();
  ExpectTokenOn(0, 9, 7);
  EXPECT_EQ(Actor(0).startX, 9);
  EXPECT_EQ(Actor(0).startY, 7);
  EXPECT_FALSE(Find("CellMarker")->activeInHierarchy());
}

TEST_F(SceneEditorTest, AStoryOfTwoCharactersHasItsLastTwoSlotsEmptyAndDead) {
  OpenNewStory(2);
  for (int i = 2; i < 4; ++i) {
    SCOPED_TRACE(i);
    Element* slot = Find("Slot" + std::to_string(i));
    EXPECT_TRUE(FindElement(slot, "Empty")->activeSelf());
    EXPECT_FALSE(FindElement(slot, "Portrait")->activeSelf());
    EXPECT_FALSE(FindComponent<engine::Button>("CodeButton" + std::to_string(i))->IsInteractable());
    EXPECT_FALSE(Find("CodeButton" + std::to_string(i))->activeSelf());
    DragTo(Slot(i), Cell(6, 6));
    app().Tap(Find("CodeButton" + std::to_string(i)));  // where it would be
  }
  EXPECT_TRUE(Editor()->Tokens().empty());
  EXPECT_EQ(scene->actorData.size(), 2u);
  EXPECT_TRUE(DataManager::OpenFile.IsEmpty());
  EXPECT_EQ(TopScreen(), Editor());
  // The filled slots show their characters' first standing frame.
  auto* portrait = FindElement(Find("Slot1"), "Portrait")->GetComponent<engine::Image>();
  EXPECT_EQ(portrait->texture, store->GetCharacterFrame(Cast(1), 0));
  EXPECT_FALSE(FindElement(Find("Slot1"), "Empty")->activeSelf());

  // Slot numbers no story character has are refused by the operations themselves too.
  for (int index : {-1, 2, 9}) {
    log().Clear();
    Editor()->CreateNewCharacterToken(index);
    EXPECT_TRUE(log().Contains(LogLevel::Info, "No character at index " + std::to_string(index)));
    Editor()->GotoCode(index);
    EXPECT_TRUE(log().Contains(LogLevel::Info, "No character in slot " + std::to_string(index)));
  }
}

TEST_F(SceneEditorTest, AMissingCharacterHasADeadSlotAndNoTokenButKeepsItsActor) {
  OpenNewStory();
  const Guid lost = Guid::NewGuid();
  story->characters[1] = lost;
  data::ActorData placed;
  placed.inScene = true;
  placed.startX = 5;
  testing_support::Program program;
  program.Wait(1);
  placed.commands = program.list;
  scene->actorData.Set(lost, placed);
  // A damaged file may hold cells off the grid.
  data::ActorData far;
  far.inScene = true;
  far.startX = 40;
  far.startY = -3;
  scene->actorData.Set(Cast(2), far);
  Editor()->LoadScene(story, scene);
  Step();

  EXPECT_EQ(Editor()->TokenOf(lost), nullptr);
  ASSERT_NE(scene->actorData.Find(lost), nullptr);
  EXPECT_EQ(*scene->actorData.Find(lost), placed);
  EXPECT_TRUE(FindElement(Find("Slot1"), "Empty")->activeSelf());
  EXPECT_FALSE(FindComponent<engine::Button>("CodeButton1")->IsInteractable());
  DragTo(Slot(1), Cell(1, 1));
  EXPECT_EQ(Editor()->Tokens().size(), 1u);
  ExpectTokenOn(2, 12, 0);
  EXPECT_EQ(Actor(2).startX, 12);
  EXPECT_EQ(Actor(2).startY, 0);
}

TEST_F(SceneEditorTest, TheBackKeyDoesNothingDuringADragAndSavesAndClosesOtherwise) {
  OpenNewStory();
  app().Press(Slot(0).x, Slot(0).y);
  Step();
  app().MoveTo(Cell(6, 6).x, Cell(6, 6).y);
  Step();
  ASSERT_TRUE(Editor()->IsDragging());
  BackKey();
  EXPECT_EQ(TopScreen(), Editor());
  EXPECT_TRUE(Editor()->IsDragging());
  app().Release();
  Step();
  ExpectTokenOn(0, 6, 6);

  // Not saved yet: the entries the opening added for characters 1 and 2 are in memory only
  // until now, when leaving writes them.
  scene->name = "Renamed";
  BackKey();
  Step();
  EXPECT_EQ(SceneEditor::Instance, nullptr);
  EXPECT_EQ(SceneOnDisk()->name, "Renamed");
  EXPECT_EQ(SceneOnDisk()->actorData.size(), 3u);
}

TEST_F(SceneEditorTest, TheBackButtonAndGoingAwaySaveTheScene) {
  OpenNewStory();
  scene->name = "While away";
  SDL_Event quit{};
  quit.type = SDL_APP_WILLENTERBACKGROUND;
  app().engine().HandleEvent(quit);
  EXPECT_EQ(SceneOnDisk()->name, "While away");
  EXPECT_EQ(TopScreen(), Editor());  // going away does not close it

  scene->name = "Back";
  Tap("BackButton");
  Step();
  EXPECT_EQ(SceneEditor::Instance, nullptr);
  EXPECT_EQ(SceneOnDisk()->name, "Back");
}

TEST_F(SceneEditorTest, AFailedWriteIsShownToTheChildAtADropAndOnLeaving) {
  OpenNewStory();
  // A folder where the scene file must go: the write cannot succeed.
  const std::string file = store->sceneFolderPath + "/" + scene->guid.ToString() + ".scene";
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  DragTo(Slot(0), Cell(4, 2));
  Step();
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(TopScreen(), shell::MessageMenu::Instance);
  EXPECT_EQ(Find("Message")->GetComponent<engine::Text>()->text, "Your scene could not be saved. Please try again.");
  Tap("ConfirmButton");
  Step();
  ASSERT_EQ(TopScreen(), Editor());
  // Leaving still leaves, and says so over the screen below.
  Tap("BackButton");
  Step();
  EXPECT_EQ(SceneEditor::Instance, nullptr);
  EXPECT_EQ(TopScreen(), shell::MessageMenu::Instance);
}

TEST_F(SceneEditorTest, ACodeButtonOpensTheCodeEditorOnItsCharacterPlacedOrNot) {
  OpenNewStory();
  DragTo(Slot(0), Cell(4, 4));
  Tap("CodeButton2");  // not on the grid: it can be programmed all the same
  ASSERT_NE(code::CodeEditor::Instance, nullptr);
  EXPECT_EQ(TopScreen(), code::CodeEditor::Instance);
  EXPECT_EQ(DataManager::OpenFile, Cast(2));
  EXPECT_EQ(code::CodeEditor::Instance->CurrentCharacter(), Cast(2));

  // What the code editor wrote (it gives the character a list when it shows it) survives
  // the scene editor's own saves.
  code::CodeEditor::Instance->Back();
  Step();
  EXPECT_EQ(TopScreen(), Editor());
  ASSERT_TRUE(Actor(2).commands.has_value());
  ExpectTokenOn(0, 4, 4);
  DragTo(Slot(2), Cell(7, 7));
  auto disk = SceneOnDisk();
  const data::ActorData* saved = disk->actorData.Find(Cast(2));
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(saved->inScene);
  EXPECT_EQ(saved->commands, Actor(2).commands);
}

TEST_F(SceneEditorTest, PlaySavesAndPlaysTheSceneAndTheTokensAreThereOnReturn) {
  OpenNewStory();
  DragTo(Slot(0), Cell(2, 3));
  scene->name = "Played";
  Tap("PlayButton");
  ASSERT_NE(playback::StoryPlayer::Instance, nullptr);
  EXPECT_EQ(TopScreen(), playback::StoryPlayer::Instance);
  EXPECT_EQ(SceneOnDisk()->name, "Played");
  playback::StoryPlayer::Instance->OnBackPressed();
  Step();
  EXPECT_EQ(TopScreen(), Editor());
  ExpectTokenOn(0, 2, 3);
}

TEST_F(SceneEditorTest, TheBackgroundsButtonSavesAndFollowsItsRoute) {
  int opened = 0;
  Manager()->SceneEditorTemplate = content::SceneEditorTemplate({.backgroundLibrary = [&opened] { ++opened; }});
  OpenNewStory();
  ASSERT_TRUE(Find("BackgroundsButton")->activeInHierarchy());
  scene->name = "Before the library";
  Tap("BackgroundsButton");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(SceneOnDisk()->name, "Before the library");
}

TEST_F(SceneEditorTest, ABackgroundChosenMeanwhileShowsWhenTheEditorIsBackOnTop) {
  OpenNewStory();
  auto* sky = Grid()->GetComponent<engine::Image>();
  EXPECT_EQ(sky->color, store->PremadeBackgrounds[0]->skyColor);
  ASSERT_GE(store->PremadeBackgrounds.size(), 2u);
  playback::StoryPlayer::Show(story, scene);  // any full screen over the editor
  Step();
  scene->background = store->PremadeBackgrounds[1]->guid;
  playback::StoryPlayer::Instance->OnBackPressed();
  Step();
  EXPECT_EQ(sky->color, store->PremadeBackgrounds[1]->skyColor);
  EXPECT_EQ(Grid()->GetComponent<draw::TileCanvas>()->GetTiles(), store->PremadeBackgrounds[1]->drawnTiles);

  // A background the store does not hold leaves the grid as it was.
  scene->background = Guid::NewGuid();
  Editor()->LoadBackground();
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "Background missing"));
  EXPECT_EQ(sky->color, store->PremadeBackgrounds[1]->skyColor);
}

TEST_F(SceneEditorTest, NoSceneShowsNothing) {
  OpenNewStory();
  Editor()->LoadScene(story, nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "No scene found to load - start from Main Menu"));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(FindElement(Find("Slot" + std::to_string(i)), "Empty")->activeSelf());
  DragTo(Slot(0), Cell(1, 1));
  EXPECT_TRUE(Editor()->Tokens().empty());
  Tap("BackButton");  // leaves without a fault
  Step();
  EXPECT_EQ(SceneEditor::Instance, nullptr);
}

}  // namespace

namespace {

// The editor mid-drag at every look shape, for looking at; every part stays on the canvas, no
// two controls overlap and the grid keeps its full size.
// Cells and the characters on them may be smaller than a finger: a tap on a slot, then on a
// cell, places a character without aiming at its token.
class SceneEditorLook : public testing_support::LookTest<SceneEditorTest> {};

TEST_P(SceneEditorLook, MidDrag) {
  OpenNewStory();
  DragTo(Slot(0), Cell(3, 2));
  DragTo(Slot(2), Cell(9, 4));
  app().Press(Slot(1).x, Slot(1).y);
  Step();
  for (Vec2 p : {Slot(1) + Vec2{60, 20}, Cell(6, 5) + Vec2{10, 14}}) {
    app().MoveTo(p.x, p.y);
    Step();
  }
  StepSeconds(0.3);
  ASSERT_TRUE(Find("CellMarker")->activeInHierarchy());

  for (const char* part : {"BackButton", "Header", "Cast", "PlayButton", "GridFrame"}) ExpectInsideCanvas(part);
  EXPECT_FALSE(Find("Cast")->WorldRect().Overlaps(Find("GridFrame")->WorldRect()));
  EXPECT_GE(Grid()->WorldRect().width, 988);
  Look("scene_editor_mid_drag");

  // And off the grid, floating large under the finger.
  app().MoveTo(Find("Cast")->WorldRect().center().x, Find("Cast")->WorldRect().yMax() + 120);
  Step();
  Look("scene_editor_off_grid");
  app().Release();
  Step();
}

// A character picked by a tap: its slot ringed and raised, its cell on the grid outlined.
TEST_P(SceneEditorLook, Picked) {
  OpenNewStory();
  DragTo(Slot(0), Cell(3, 2));
  Tap(Slot(1));
  Tap(Cell(8, 6));
  StepSeconds(0.5);
  Tap(Slot(1));
  StepSeconds(0.3);
  ASSERT_TRUE(Picked(1));
  ASSERT_TRUE(Find("CellMarker")->activeInHierarchy());
  ExpectInsideCanvas("Cast");
  Look("scene_editor_picked");
}

INSTANTIATE_TEST_SUITE_P(SceneEditorWindows, SceneEditorLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
