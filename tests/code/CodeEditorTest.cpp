// The code editor driven as a child drives it: blocks dragged from the palette, around the
// code area and out of it; what reaches the scene file on disk after each step.
#include "code/CodeEditorFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "code/ArgumentPopupManager.h"
#include "content/EmoteArt.h"
#include "content/IconArt.h"
#include "content/SoundArt.h"
#include "content/Theme.h"
#include "engine/App.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Selectable.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "playback/StoryPlayer.h"
#include "shell/ConfirmMenu.h"
#include "shell/MessageMenu.h"
#include "support/DialogPicturesSeen.h"

#include <SDL.h>

namespace testing_code {
namespace {

using K = CommandFunction;

TEST_F(CodeEditorTest, APaletteBlockLetGoOverTheCodeIsSavedAndNowhereElseIsNot) {
  OpenWith({});
  DragFromPalette(K::Move, BelowTheCode());
  ASSERT_EQ(Kinds(), std::vector<K>{K::Move});
  // Saved at the drop, with its own id and the kind's defaults.
  std::vector<CommandData> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_FALSE(stored[0].id.IsEmpty());
  EXPECT_TRUE(stored[0].parent.IsEmpty());
  EXPECT_EQ(stored[0].intArgs, (Program().Add(K::Move).intArgs));

  // Let go over the palette: no block, nothing saved.
  DragFromPalette(K::Say, PaletteItem(K::Repeat));
  Step();
  EXPECT_EQ(Kinds(), std::vector<K>{K::Move});
  EXPECT_EQ(StoredKinds(), std::vector<K>{K::Move});

  // Let go over the Back button: no block, and the editor does not go back.
  DragFromPalette(K::Say, RectOf(Find("BackButton")).center());
  Step();
  EXPECT_EQ(TopScreen(), Editor());
  EXPECT_EQ(Kinds(), std::vector<K>{K::Move});
  EXPECT_EQ(StoredKinds(), std::vector<K>{K::Move});

  // The block dragged out of the code again: deleted, and the deletion saved.
  DragBlock(BlockAt(0), PaletteItem(K::Emote));
  Step();
  EXPECT_TRUE(Blocks().empty());
  EXPECT_TRUE(Stored().empty());
}

TEST_F(CodeEditorTest, ARepeatAroundAMoveThenASayIsStoredInOrderAndReloadsInShape) {
  OpenWith({});
  DragFromPalette(K::Repeat, BelowTheCode());
  DragFromPaletteTo(K::Move, [&] { return IntoTop(BlockAt(0)); });
  DragFromPalette(K::Say, BelowTheCode());
  ASSERT_EQ(Kinds(), (std::vector<K>{K::Repeat, K::Move, K::Say}));

  std::vector<CommandData> stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_TRUE(stored[0].parent.IsEmpty());
  EXPECT_EQ(stored[1].parent, stored[0].id);
  EXPECT_TRUE(stored[2].parent.IsEmpty());

  // Leave and come back: the same shape, the Repeat grown around the Move.
  Tap("BackButton");
  Step();
  Open(0);
  ASSERT_EQ(Kinds(), (std::vector<K>{K::Repeat, K::Move, K::Say}));
  CommandNode* repeat = BlockAt(0);
  CommandNode* move = BlockAt(1);
  EXPECT_EQ(CommandNode::OwnerOf(move->RectTransform()->parent()), repeat);
  EXPECT_GT(RectOf(repeat).height, repeat->OriginalSizeDelta().y + RectOf(move).height);
  EXPECT_LT(RectOf(BlockAt(2)).yMax(), RectOf(repeat).yMin());
}


// Where the ghost stands: its list and its index there.
struct GhostPlace {
  const Element* list = nullptr;
  int index = -1;
  bool operator==(const GhostPlace&) const = default;
};
GhostPlace PlaceOf(const Element* e) { return {e->parent(), e->GetSiblingIndex()}; }

// A program with a Repeat between two blocks: Say, Repeat { Move, Wait }, Emote.
std::vector<CommandData> AroundARepeat() {
  Program p;
  p.Say("Hi", 2);
  Guid loop = p.Repeat(2);
  p.Move(0, 0, loop);
  p.Wait(1, loop);
  p.Emote(1, 2);
  return p.list;
}

TEST_F(CodeEditorTest, ABlockStaysHeldWhereTheFingerTookItFromThePaletteOrTheProgram) {
  OpenWith(AroundARepeat());
  struct Case {
    const char* from;
    std::function<Vec2()> press;
    std::function<Vec2()> corner;  // where the block's corner was, or comes, as the finger goes down
  };
  const Case cases[] = {
      {"a palette entry, off its middle",
       [this] { return PaletteItem(K::Say) + Vec2{-50, 30}; },
       [] {
         const Rect entry = RectOf(Find("PaletteSay"));
         return Vec2{entry.xMin(), entry.center().y + 0.5f * content::Theme::BLOCK_SIZE.y};
       }},
      {"a block, in its argument", [this] { return RectOf(BlockAt(0)->RectTransform()->Find("Argument")).center(); },
       [this] { return Over(BlockAt(0)); }},
      {"a Repeat, by its picture", [this] { return Upper(BlockAt(1)); }, [this] { return Over(BlockAt(1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    const Vec2 press = c.press(), corner = c.corner();
    app().Press(press.x, press.y);
    Step();
    MoveHeld(press, press + Vec2{300, -120}, 6, 1);
    MoveHeld(press + Vec2{300, -120}, press + Vec2{600, -40}, 4, 1);
    ASSERT_NE(Editor()->Dragged(), nullptr);
    ASSERT_TRUE(Editor()->Dragged()->InViewport());  // not trembling
    EXPECT_NEAR(Grip().x, (press - corner).x, 0.5f);
    EXPECT_NEAR(Grip().y, (press - corner).y, 0.5f);
    MoveHeld(Finger(), RectOf(Find("Palette")).center(), 4, 1);  // let go over the palette: deleted
    LetGo();
  }
}

TEST_F(CodeEditorTest, ABlockHeldWhereItWasTakenLandsWhereTheGhostShowedWhateverThePath) {
  using Spot = std::function<Vec2()>;  // the held block's corner, read before the drag
  struct Drop {
    const char* where;
    Spot corner;
    bool inRepeat;  // into the Repeat's holder, else the top level
    int index;
  };
  const Drop drops[] = {
      {"just below the last block", [this] { return Below(BlockAt(4)); }, false, 3},
      {"between two", [this] { return Below(BlockAt(0), 30); }, false, 1},
      {"into a Repeat's top", [this] { return IntoTop(BlockAt(1)) + Vec2{8, -10}; }, true, 0},
      {"into a Repeat's bottom", [this] { return Below(BlockAt(3), 16); }, true, 2},
      {"above the first", [this] { return Over(BlockAt(0)) + Vec2{0, 40}; }, false, 0},
  };
  // The finger's road from where the drag began to where it ends.
  using Path = std::function<std::vector<Vec2>(Vec2 from, Vec2 to)>;
  const std::pair<const char*, Path> paths[] = {
      {"straight", [](Vec2, Vec2 to) { return std::vector<Vec2>{to}; }},
      {"diagonal, down from above right", [](Vec2, Vec2 to) { return std::vector<Vec2>{to + Vec2{260, 260}, to}; }},
      {"L-shaped, across then down or up", [](Vec2 from, Vec2 to) { return std::vector<Vec2>{{to.x, from.y}, to}; }},
  };
  for (const Drop& drop : drops) {
    for (const auto& [road, path] : paths) {
      SCOPED_TRACE(std::string(drop.where) + ", " + road);
      OpenWith(AroundARepeat());
      const Vec2 corner = drop.corner();
      PickUp(PaletteItem(K::Visible));
      CommandNode* held = Editor()->Dragged();
      ASSERT_NE(held, nullptr);
      const Vec2 finger = corner + Grip();
      Vec2 at = Finger();
      for (Vec2 next : path(at, finger)) {
        MoveHeld(at, next, 6, 1);
        at = next;
      }
      Step(2);
      ASSERT_TRUE(held->Ghost()->activeInHierarchy());
      const GhostPlace shown = PlaceOf(held->Ghost());
      LetGo();
      EXPECT_EQ(PlaceOf(held->RectTransform()), shown);
      CommandNode* repeat = BlockAt(1);
      EXPECT_EQ(shown.list, drop.inRepeat ? repeat->Holder() : Stack());
      EXPECT_EQ(shown.index, drop.index);
      // Saved as it stands.
      const std::vector<CommandData> stored = Stored();
      auto it =
          std::find_if(stored.begin(), stored.end(), [](const CommandData& c) { return c.function == K::Visible; });
      ASSERT_NE(it, stored.end());
      EXPECT_EQ(it->parent, drop.inRepeat ? repeat->GetCommandData().id : Guid());
      BackKey();  // saves and closes: the next case opens a program of its own
      ASSERT_NE(TopScreen(), Editor());
    }
  }
}

TEST_F(CodeEditorTest, AHeldBlockKeepsItsGhostWhileItStaysAndNeverGoesBackToAPlaceItLeft) {
  Program p;
  Guid loop = p.Repeat(2);
  p.Move(0, 0, loop);
  p.Wait(1, loop);
  p.Emote(1, 2);
  OpenWith(p.list);
  // Carried down the code in small steps from above the first block to below the last, held
  // still a few frames at each: the ghost keeps its place through each hold, and it moves
  // through the places in order, each one once.
  const Vec2 top = Over(BlockAt(0)) + Vec2{0, 60};
  const Vec2 bottom = Below(BlockAt(3), 30);
  PickUp(PaletteItem(K::Visible));
  CommandNode* held = Editor()->Dragged();
  ASSERT_NE(held, nullptr);
  const Vec2 grip = Grip();
  // Away from the code area's bottom, where the code would scroll under it (at the top it is
  // at its end already).
  const Rect view = RectOf(Viewport());
  ASSERT_GT(bottom.y + grip.y, view.yMin() + CommandNode::AUTO_SCROLL_MARGIN);
  MoveHeld(Finger(), top + grip, 6, 2);
  std::vector<GhostPlace> visited;
  for (float y = top.y; y >= bottom.y; y -= 7) {
    MoveHeld(Finger(), Vec2{top.x, y} + grip, 1, 0);
    ASSERT_TRUE(held->Ghost()->activeInHierarchy()) << "held at " << y;
    const GhostPlace now = PlaceOf(held->Ghost());
    for (int frame = 0; frame < 5; ++frame) {
      Step();
      ASSERT_EQ(PlaceOf(held->Ghost()), now) << "held at " << y << ", frame " << frame;
    }
    if (visited.empty() || !(visited.back() == now)) {
      EXPECT_EQ(std::find(visited.begin(), visited.end(), now), visited.end()) << "back to a place at " << y;
      visited.push_back(now);
    }
  }
  // From before the Repeat, through the places in and after it, to after the Emote.
  EXPECT_GE(visited.size(), 3u);
  EXPECT_EQ(visited.front(), (GhostPlace{Stack(), 0}));
  EXPECT_EQ(visited.back(), (GhostPlace{Stack(), 2}));
  LetGo();
}

TEST_F(CodeEditorTest, ATapOnAPaletteEntryAddsItsBlockAtTheEndGrowingInWhereItWent) {
  Program p;
  for (int i = 0; i < 14; ++i) p.Wait(1);
  p.Repeat(2);  // last, and empty: a tap adds after it, not into it
  struct Case {
    const char* what;
    std::vector<CommandData> program;
    std::vector<K> taps;
  };
  const Case cases[] = {
      {"an empty program", {}, {K::Move, K::Say}},
      {"a long program ending in a Repeat, scrolled to its top", p.list, {K::Emote}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenWith(c.program);
    std::vector<K> kinds = Kinds();
    for (K kind : c.taps) {
      // A wobbling tap is a tap.
      const Vec2 at = PaletteItem(kind);
      app().Press(at.x, at.y);
      Step();
      MoveHeld(at, at + Vec2{12, -6}, 2, 0);
      LetGo();
      kinds.push_back(kind);
      ASSERT_EQ(Kinds(), kinds);
      CommandNode* added = Blocks().back();
      EXPECT_EQ(added->RectTransform()->parent(), Stack());
      EXPECT_FALSE(added->IsDragging());
      EXPECT_LT(added->RectTransform()->localScale.x, 1.0f);  // growing in
      StepSeconds(1);
      EXPECT_FLOAT_EQ(added->RectTransform()->localScale.x, 1.0f);
      // In sight, whole, where it went.
      const Rect view = RectOf(Viewport()), r = RectOf(added);
      EXPECT_TRUE(r.yMin() >= view.yMin() && r.yMax() <= view.yMax()) << r.yMin() << " " << view.yMin();
      // Saved as a drop is.
      EXPECT_EQ(StoredKinds(), kinds);
      EXPECT_TRUE(Stored().back().parent.IsEmpty());
    }
    BackKey();
    ASSERT_NE(TopScreen(), Editor());
  }
}

TEST_F(CodeEditorTest, AnEmptyProgramShowsAHandCarryingTheFirstBlockInUntilABlockWasPlacedOnce) {
  OpenWith({});
  Element* hint = Find("DragHint");
  ASSERT_NE(hint, nullptr);
  Step();
  ASSERT_TRUE(hint->activeInHierarchy());
  EXPECT_NE(hint->Find("Hand"), nullptr);
  // From the first palette entry into the code and back to it, over and over: it is at the
  // entry, far from it, and at it again, more than once.
  const Vec2 entry = PaletteItem(K::StartOnPlay);
  int returns = 0;
  bool away = false;
  for (int i = 0; i < 80; ++i) {
    StepSeconds(0.1);
    const float d = (RectOf(hint).center() - entry).Length();
    if (d > 400) away = true;
    if (away && d < 20) {
      ++returns;
      away = false;
    }
  }
  EXPECT_GE(returns, 2);
  // It takes no tap: the entry beneath it adds its block, and the hint goes.
  Tap(entry.x, entry.y);
  StepSeconds(1);  // grown in
  EXPECT_EQ(Kinds(), std::vector<K>{K::StartOnPlay});
  EXPECT_FALSE(hint->activeSelf());
  // Done once is done: a program emptied again shows nothing, nor does one with blocks, nor an
  // empty one while another program has blocks.
  DragBlock(BlockAt(0), PaletteItem(K::Emote));
  Step(2);
  EXPECT_TRUE(Blocks().empty());
  EXPECT_FALSE(hint->activeSelf());
  BackKey();
  Program p;
  p.Say("Hi", 2);
  OpenWith(p.list);
  Step(2);
  EXPECT_FALSE(Find("DragHint")->activeSelf());
  BackKey();
  OpenWith({});
  Step(2);
  EXPECT_FALSE(Find("DragHint")->activeSelf());
}

// Ids and parents of a stored list, for comparing shapes.
std::vector<std::pair<Guid, Guid>> Shape(const std::vector<CommandData>& list) {
  std::vector<std::pair<Guid, Guid>> out;
  for (const CommandData& c : list) out.emplace_back(c.id, c.parent);
  return out;
}

TEST_F(CodeEditorTest, ABlockPickedUpAndLetGoFortyUnitsAsideStaysWhereItWas) {
  OpenWith(AroundARepeat());
  DragFromPalette(K::Say, BelowTheCode());  // dropped this showing, the last top-level block
  const auto before = Shape(Stored());
  ASSERT_EQ(before.size(), 6u);

  struct Case {
    const char* what;
    size_t block;  // pre-order index
  };
  const Case cases[] = {{"a loaded top-level block", 4}, {"a loaded nested block", 3}, {"a block dropped before", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandNode* block = BlockAt(c.block);
    const Vec2 at = Middle(block);
    app().Press(at.x, at.y);
    Step();
    MoveHeld(at, at + Vec2{40, 0}, 2, 4);
    EXPECT_TRUE(block->IsDragging());
    // Carried on a layer of its own over the whole screen, outside the code area's clipping;
    // its ghost in its place takes no taps.
    auto* layer = block->RectTransform()->GetComponent<engine::Canvas>();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->enabled());
    EXPECT_GT(layer->sortingOrder, Editor()->canvas()->sortingOrder);
    Element* ghost = block->Ghost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->activeInHierarchy());
    EXPECT_NE(ghost->parent(), block->RectTransform());
    EXPECT_NE(engine::HitTest(RectOf(ghost).center() + Vec2{200, 0}), ghost);
    LetGo();
    EXPECT_FALSE(layer->enabled());
    EXPECT_EQ(ghost->parent(), block->RectTransform());  // parked, inactive, under its block
    EXPECT_FALSE(ghost->activeSelf());
    EXPECT_FALSE(block->IsDragging());
    EXPECT_EQ(Shape(Stored()), before);
    EXPECT_EQ(BlockAt(c.block), block);
  }
}

// The innermost Repeat of a chain nested `depth` deep (empty), in a list of its own.
std::vector<CommandData> Chain(int depth, Guid* innermost = nullptr) {
  Program p;
  Guid r = p.Repeat(2);
  for (int d = 1; d <= depth; ++d) r = p.Repeat(2, r);
  if (innermost) *innermost = r;
  return p.list;
}

TEST_F(CodeEditorTest, ARepeatIsRefusedByAnEmptyRepeatAtDepthThreeWhereAMoveEnters) {
  Guid deepestId;
  OpenWith(Chain(3, &deepestId));
  CommandNode* deepest = BlockAt(3);
  ASSERT_EQ(deepest->GetDepth(), 3);

  PickUp(PaletteItem(K::Repeat));
  CarryTo([&] { return IntoTop(deepest); });
  EXPECT_TRUE(Editor()->NestWarningShown());
  // Away from the refused spot: the warning stays 2 s after the last refusal, then hides.
  MoveHeld(Finger(), BelowTheCode(), 2, 0);
  StepSeconds(1.8);
  EXPECT_TRUE(Editor()->NestWarningShown());
  StepSeconds(0.3);
  EXPECT_FALSE(Editor()->NestWarningShown());
  LetGo();
  EXPECT_EQ(StoredKinds(), (std::vector<K>{K::Repeat, K::Repeat, K::Repeat, K::Repeat, K::Repeat}));
  EXPECT_TRUE(Stored().back().parent.IsEmpty());  // let go below the code: the end
  EXPECT_EQ(deepest->Holder()->childCount(), 0);

  // A Move over the same spot enters.
  DragFromPaletteTo(K::Move, [&] { return IntoTop(deepest); });
  const std::vector<CommandData> stored = Stored();
  ASSERT_EQ(stored.size(), 6u);
  EXPECT_EQ(stored[4].function, K::Move);
  EXPECT_EQ(stored[4].parent, deepestId);
}

TEST_F(CodeEditorTest, ARepeatHoldingARepeatEntersAtTheTopLevelButNotAtDepthTwo) {
  Program p;
  Guid outer = p.Repeat(2);
  p.Repeat(2, outer);          // the pair to drag
  Guid topEmpty = p.Repeat(2);  // empty, depth 0
  Guid x = p.Repeat(2);
  Guid y = p.Repeat(2, x);
  Guid deepEmpty = p.Repeat(2, y);  // empty, depth 2
  OpenWith(p.list);
  auto blockOf = [&](Guid id) {
    for (CommandNode* b : Blocks())
      if (b->GetCommandData().id == id) return b;
    return static_cast<CommandNode*>(nullptr);
  };

  CommandNode* pair = blockOf(outer);
  DragBlockTo(pair, [&] { return IntoTop(blockOf(topEmpty)); });
  EXPECT_EQ(CommandNode::OwnerOf(pair->RectTransform()->parent()), blockOf(topEmpty));
  EXPECT_FALSE(Editor()->NestWarningShown());

  PickUp(Middle(pair));
  CarryTo([&] { return IntoTop(blockOf(deepEmpty)); });
  EXPECT_TRUE(Editor()->NestWarningShown());
  LetGo();
  EXPECT_EQ(blockOf(deepEmpty)->Holder()->childCount(), 0);
  EXPECT_EQ(CommandNode::OwnerOf(pair->RectTransform()->parent()), blockOf(y));  // beside it, at depth 2
}

TEST_F(CodeEditorTest, AWobblingTapOnABlockOpensItsPopupAndStartOnPlayHasNone) {
  Program p;
  p.Add(K::StartOnPlay);
  p.Say("Hi", 2);
  OpenWith(p.list);
  CommandNode* say = BlockAt(1);
  const Vec2 well = RectOf(say->RectTransform()->Find("Argument")).center();
  app().Press(well.x, well.y);
  Step();
  MoveHeld(well, well + Vec2{20, -8}, 3, 1);
  LetGo();
  EXPECT_FALSE(say->IsDragging());
  ASSERT_TRUE(Editor()->ArgumentManager()->IsOpen());
  EXPECT_EQ(Editor()->ArgumentManager()->OpenPopup()->Command(), say);
  EXPECT_TRUE(Find("Tint")->activeSelf());
  BackKey();
  EXPECT_FALSE(Editor()->ArgumentManager()->IsOpen());

  // A drag from the tap area drags the block and opens nothing.
  PickUp(well);
  EXPECT_TRUE(say->IsDragging());
  LetGo();
  EXPECT_FALSE(Editor()->ArgumentManager()->IsOpen());

  // The start marker has no tap area; even asked directly it shows no tint.
  CommandNode* start = BlockAt(0);
  EXPECT_EQ(start->RectTransform()->Find("Argument"), nullptr);
  Tap(start->RectTransform());
  Editor()->OpenArguments(start);
  Step();
  EXPECT_FALSE(Editor()->ArgumentManager()->IsOpen());
  EXPECT_FALSE(Find("Tint")->activeSelf());
}

TEST_F(CodeEditorTest, TheBackKeyClosesAPopupEndsAnEditWaitsOutADragAndOtherwiseSavesAndLeaves) {
  Program p;
  p.Say("Hi", 2);
  OpenWith(p.list);
  CommandNode* say = BlockAt(0);

  // In a focused field it only ends the edit; the popup stays.
  Tap(say->RectTransform()->Find("Argument"));
  Tap("TextField");
  app().engine().input().TypeText("!");
  Step();
  BackKey();
  EXPECT_EQ(TopScreen(), Editor());
  ASSERT_TRUE(Editor()->ArgumentManager()->IsOpen());
  EXPECT_EQ(engine::TextInput::Focused(), nullptr);
  // With the popup open it closes that, and the edit reaches the disk.
  BackKey();
  EXPECT_EQ(TopScreen(), Editor());
  EXPECT_FALSE(Editor()->ArgumentManager()->IsOpen());
  EXPECT_EQ(*Stored()[0].stringArgs.Find("Text"), "Hi!");

  // During a drag: nothing.
  const Vec2 at = Middle(say);
  PickUp(at);
  BackKey();
  EXPECT_EQ(TopScreen(), Editor());
  EXPECT_TRUE(say->IsDragging());
  MoveHeld(at + Vec2{60, 0}, BelowTheCode());
  LetGo();

  // Otherwise it saves and leaves.
  say->SetString("Text", "Bye");
  BackKey();
  EXPECT_NE(TopScreen(), Editor());
  EXPECT_EQ(*Stored()[0].stringArgs.Find("Text"), "Bye");
}

// A picture in the top bar looks like a button to a child: each one there is part of a button
// or a character toggle, none stands alone.
TEST_F(CodeEditorTest, EveryPictureInTheTopBarIsPartOfAControl) {
  OpenWith({});
  const float barBottom = RectOf(Find("Palette")).yMax();
  std::vector<const Element*> loose;
  std::function<void(const Element*, bool)> walk = [&](const Element* e, bool inControl) {
    if (!e->activeSelf()) return;
    bool draws = false;
    for (auto& c : e->components()) {
      if (!c->enabled()) continue;
      if (dynamic_cast<const engine::Selectable*>(c.get())) inControl = true;
      if (c->kind() == engine::Component::Kind::Graphic) draws = true;
    }
    const Rect r = RectOf(e);
    if (draws && !inControl && e->name != "Background" && r.yMin() >= barBottom && r.width < 1000) loose.push_back(e);
    for (auto& child : e->children()) walk(child.get(), inControl);
  };
  walk(Editor()->element(), false);
  for (const Element* e : loose) ADD_FAILURE() << e->name << " shows a picture in the top bar but is no control";
}

TEST_F(CodeEditorTest, SwitchingCharactersSavesEachAndShowsItsOwnCodeAgain) {
  MakeStory(2, {Program().list});
  Open(1);  // the second character first: its button on
  EXPECT_TRUE(Find("Character1")->GetComponent<engine::Toggle>()->isOn());
  EXPECT_EQ(Editor()->CurrentCharacter(), Character(1));
  DragFromPalette(K::Move, BelowTheCode());

  Tap("Character0");
  EXPECT_EQ(data::DataManager::OpenFile, Character(0));
  EXPECT_TRUE(Blocks().empty());
  EXPECT_EQ(StoredKinds(1), std::vector<K>{K::Move});
  DragFromPalette(K::Say, BelowTheCode());
  DragFromPalette(K::Emote, BelowTheCode());

  Tap("Character1");
  EXPECT_EQ(Kinds(), std::vector<K>{K::Move});
  EXPECT_EQ(StoredKinds(0), (std::vector<K>{K::Say, K::Emote}));
  Tap("Character0");
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Say, K::Emote}));
}

TEST_F(CodeEditorTest, AButtonWhoseCharacterLostItsActorDataLeavesTheCodeOnScreenBound) {
  Program p;
  p.Say("Mine", 2);
  OpenWith(p.list, 2);
  scene->actorData.Remove(Character(1));
  Tap("Character1");
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "No actor data for character in scene"));
  EXPECT_EQ(Editor()->CurrentCharacter(), Character(0));
  EXPECT_EQ(data::DataManager::OpenFile, Character(0));
  EXPECT_TRUE(Find("Character0")->GetComponent<engine::Toggle>()->isOn());
  BlockAt(0)->SetString("Text", "Still mine");
  BackKey();
  EXPECT_EQ(*Stored(0)[0].stringArgs.Find("Text"), "Still mine");
}

TEST_F(CodeEditorTest, OnlyTheFirstFourOfALargerCastGetButtons) {
  MakeStory(5, {Program().list});
  Open(0);
  for (int i = 0; i < 4; ++i)
    EXPECT_TRUE(Find("Character" + std::to_string(i))->GetComponent<engine::Toggle>()->IsInteractable()) << i;
  EXPECT_EQ(Find("Character4"), nullptr);
}

TEST_F(CodeEditorTest, ClearAsksFirstAndYesSavesAnEmptyProgram) {
  Program p;
  p.Say("Hi", 2);
  p.Wait(1);
  OpenWith(p.list);
  Tap("ClearButton");
  ASSERT_EQ(TopScreen(), shell::ConfirmMenu::Instance);
  // Whose program goes, beside the broom that was tapped.
  const auto seen = testing_support::DialogPicturesShown();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].picture, data::DataManager::Instance->GetCharacterFrame(Character(0), 0));
  EXPECT_EQ(seen[0].name, data::DataManager::Instance->GetCharacter(Character(0))->name);
  EXPECT_EQ(testing_support::DialogMarksShown(), (std::vector<std::string>{"ClearMark"}));
  Tap("CancelButton");
  Step();
  EXPECT_EQ(Kinds(), (std::vector<K>{K::Say, K::WaitForTime}));
  EXPECT_EQ(StoredKinds(), (std::vector<K>{K::Say, K::WaitForTime}));

  Tap("ClearButton");
  Tap("ConfirmButton");
  Step();
  EXPECT_EQ(TopScreen(), Editor());
  EXPECT_TRUE(Blocks().empty());
  const data::ActorData* actor = scene->actorData.Find(Character(0));
  ASSERT_TRUE(actor->commands.has_value());
  EXPECT_TRUE(actor->commands->empty());
  EXPECT_TRUE(Stored().empty());
}

TEST_F(CodeEditorTest, GoingAwaySavesWhatIsOnScreen) {
  Program p;
  p.Say("Hi", 2);
  OpenWith(p.list);
  BlockAt(0)->SetString("Text", "Before the crash");  // as a popup writes, not yet closed
  SDL_Event away{};
  away.type = SDL_APP_WILLENTERBACKGROUND;
  app().engine().HandleEvent(away);
  EXPECT_EQ(*Stored()[0].stringArgs.Find("Text"), "Before the crash");
  EXPECT_EQ(TopScreen(), Editor());  // still open

  // Mid-drag the block under the finger is off the stack; going away must not save the
  // program without it.
  DragFromPalette(K::Move, BelowTheCode());
  ASSERT_EQ(StoredKinds(), (std::vector<K>{K::Say, K::Move}));
  const Vec2 at = Middle(BlockAt(0));
  PickUp(at);
  MoveHeld(at + Vec2{60, 0}, BelowTheCode());
  ASSERT_TRUE(BlockAt(0)->Function() == K::Move && Blocks().size() == 1u);
  app().engine().HandleEvent(away);
  EXPECT_EQ(StoredKinds(), (std::vector<K>{K::Say, K::Move}));
  LetGo();
  EXPECT_EQ(StoredKinds(), (std::vector<K>{K::Move, K::Say}));
}

TEST_F(CodeEditorTest, AFailedWriteIsShownToTheChildAtADropAndOnLeaving) {
  OpenWith({});
  // A folder where the scene file must go: the write cannot succeed.
  const std::string file = engine::Files::Join(store->sceneFolderPath, scene->guid.ToString() + ".scene");
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  DragFromPalette(K::Move, BelowTheCode());
  Step();
  ASSERT_NE(shell::MessageMenu::Instance, nullptr);
  EXPECT_EQ(TopScreen(), shell::MessageMenu::Instance);
  EXPECT_EQ(Find("Message")->GetComponent<engine::Text>()->text, "Your program could not be saved. Please try again.");
  Tap("ConfirmButton");
  Step();
  ASSERT_EQ(TopScreen(), Editor());
  EXPECT_EQ(Kinds(), std::vector<K>{K::Move});  // still on screen
  // Leaving still leaves, and says so over the screen below.
  Tap("BackButton");
  Step();
  EXPECT_EQ(CodeEditor::Instance, nullptr);
  EXPECT_EQ(TopScreen(), shell::MessageMenu::Instance);
}

TEST_F(CodeEditorTest, TheBinShowsOverThePaletteWhileABlockIsOutsideTheCode) {
  OpenWith({});
  Element* bin = Find("Bin");
  EXPECT_FALSE(bin->activeSelf());
  const Vec2 from = PaletteItem(K::Say);
  PickUp(from);
  EXPECT_TRUE(bin->activeSelf());
  MoveHeld(from + Vec2{60, 0}, BelowTheCode());
  EXPECT_FALSE(bin->activeSelf());
  MoveHeld(BelowTheCode(), RectOf(bin).center());
  EXPECT_TRUE(bin->activeSelf());
  LetGo();
  EXPECT_FALSE(bin->activeSelf());
  EXPECT_TRUE(Blocks().empty());
}

TEST_F(CodeEditorTest, ABlockHeldNearTheCodeAreasTopOrBottomScrollsTheCode) {
  Program p;
  for (int i = 0; i < 16; ++i) p.Wait(i % 9 + 1);
  OpenWith(p.list);
  Element* stack = Stack();
  const Rect view = RectOf(Viewport());
  ASSERT_GT(stack->size().y, view.height);
  const float top = stack->anchoredPosition.y;
  const Vec2 at = Middle(BlockAt(0));
  PickUp(at);
  MoveHeld(at + Vec2{60, 0}, {view.xMin() + 300, view.yMin() + 40}, 3, 30);
  const float scrolled = stack->anchoredPosition.y;
  EXPECT_GT(scrolled, top + 200);  // the code moved up: what was below comes into view
  MoveHeld({view.xMin() + 300, view.yMin() + 40}, {view.xMin() + 300, view.yMax() - 40}, 3, 30);
  EXPECT_LT(stack->anchoredPosition.y, scrolled - 200);
  // In the middle it stays.
  MoveHeld({view.xMin() + 300, view.yMax() - 40}, {view.xMin() + 300, view.center().y}, 3, 2);
  const float still = stack->anchoredPosition.y;
  Step(10);
  EXPECT_FLOAT_EQ(stack->anchoredPosition.y, still);
  LetGo();
}

TEST_F(CodeEditorTest, ADragOnThePaperBesideTheCodeScrollsIt) {
  Program p;
  for (int i = 0; i < 16; ++i) p.Wait(1);
  OpenWith(p.list);
  const Rect view = RectOf(Viewport());
  float widest = 0;
  for (CommandNode* b : Blocks()) widest = std::max(widest, RectOf(b).xMax());
  EXPECT_GE(view.xMax() - widest, 160);
  const float before = Stack()->anchoredPosition.y;
  app().Drag({view.xMax() - 80, view.center().y}, {view.xMax() - 80, view.center().y + 300}, 8);
  EXPECT_GT(Stack()->anchoredPosition.y, before + 150);
}


CommandData Record(K kind, Guid parent = Guid(), Guid id = Guid::NewGuid()) {
  CommandData c;
  c.id = id;
  c.parent = parent;
  c.function = kind;
  c.InitArguments();
  return c;
}

TEST_F(CodeEditorTest, MalformedListsLoadAsPlaybackReadsThemAndUnknownKindsAreKept) {
  const Guid a = Guid::NewGuid(), b = Guid::NewGuid();
  CommandData partial = Record(K::Move);
  partial.intArgs = {};
  partial.intArgs.Set("Direction", 3);
  CommandData nameless = Record(K::Repeat, Guid(), Guid());
  struct Case {
    const char* what;
    std::vector<CommandData> list;
    std::vector<K> shown;
    std::vector<int> saved;  // kinds as stored, by value
  };
  const Case cases[] = {
      {"parent later in the list", {Record(K::Move, a), Record(K::Repeat, Guid(), a)}, {K::Repeat}, {6}},
      {"parent missing", {Record(K::Move, Guid::NewGuid()), Record(K::Say)}, {K::Say}, {3}},
      {"two records of one id", {Record(K::Say, Guid(), a), Record(K::WaitForTime, Guid(), a)}, {K::Say}, {3}},
      {"parent that is no Repeat", {Record(K::Move, Guid(), a), Record(K::Say, a)}, {K::Move}, {2}},
      {"Null with a block in it", {Record(K::Null, Guid(), a), Record(K::Say, a), Record(K::Emote)}, {K::Emote}, {8}},
      {"unknown kind with a block in it",
       {Record(K::Say), Record(CommandFunction(42), Guid(), b), Record(K::Move, b), Record(K::Visible)},
       {K::Say, K::Visible},
       {3, 7, 42, 2}},
      {"missing arguments", {partial}, {K::Move}, {2}},
      {"a Repeat without an id", {nameless}, {K::Repeat}, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log().Clear();
    OpenWith(c.list);
    EXPECT_EQ(Kinds(), c.shown);
    EXPECT_EQ(log().ContainsSubstring("Commands left out (not a valid program): "), c.list.size() > c.saved.size());
    BackKey();  // saves and closes
    ASSERT_NE(TopScreen(), Editor());
    std::vector<int> saved;
    for (const CommandData& r : Stored()) saved.push_back(int(r.function));
    EXPECT_EQ(saved, c.saved);
  }
  // What the later cases kept or mended, as saved:
  const std::vector<CommandData> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_FALSE(stored[0].id.IsEmpty());  // the Repeat got an id blocks can nest in
}

TEST_F(CodeEditorTest, KeptRecordsAndFilledArgumentsAreSavedAsTheyWere) {
  const Guid u = Guid::NewGuid();
  CommandData unknown = Record(CommandFunction(42), Guid(), u);
  unknown.intArgs.Set("Colour", 7);
  CommandData nested = Record(K::Say, u);
  CommandData partial = Record(K::Move);
  partial.intArgs = {};
  partial.intArgs.Set("Speed", 2);
  OpenWith({unknown, partial, nested});
  BackKey();
  const std::vector<CommandData> stored = Stored();
  ASSERT_EQ(stored.size(), 3u);
  // The shown block first, its arguments completed in the kind's order; then the kept ones.
  EXPECT_EQ(stored[0].function, K::Move);
  std::vector<std::pair<std::string, int>> args(stored[0].intArgs.begin(), stored[0].intArgs.end());
  EXPECT_EQ(args, (std::vector<std::pair<std::string, int>>{{"Direction", 0}, {"Speed", 2}}));
  EXPECT_EQ(stored[1], unknown);
  EXPECT_EQ(stored[2], nested);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Commands kept as they were (kinds the code editor cannot show): 2"));

  // Clearing all commands clears the kept ones too.
  Open(0);
  Tap("ClearButton");
  Tap("ConfirmButton");
  Step();
  EXPECT_TRUE(Blocks().empty());
  EXPECT_TRUE(Stored().empty());
}

TEST_F(CodeEditorTest, AMoveRightBuiltByDragAndPreviewedWalksOneCellRight) {
  MakeStory(1, {Program().list});
  Open(0);
  DragFromPalette(K::Move, BelowTheCode());
  Tap("PlayButton");
  ASSERT_EQ(TopScreen(), playback::StoryPlayer::Instance);
  StepSeconds(4.5);  // the scene starts at 2.75 s, a slow move takes 1 s
  ASSERT_EQ(playback::StoryPlayer::Instance->Characters().size(), 1u);
  playback::CharacterToken* token = playback::StoryPlayer::Instance->Characters()[0].get();
  const data::ActorData* actor = scene->actorData.Find(Character(0));
  EXPECT_EQ(token->tileX, actor->startX + 1);
  EXPECT_EQ(token->tileY, actor->startY);
}


TEST_F(CodeEditorTest, ANewBlockLooksLikeItsKindsDefaultsWithoutAnyArgumentBeingRead) {
  OpenWith({});
  for (K kind : {K::Move, K::Say, K::WaitForTime, K::PlaySound, K::Repeat, K::Visible, K::Emote, K::Broadcast,
                 K::WaitForBroadcast})
    DragFromPalette(kind, BelowTheCode());
  ASSERT_EQ(Blocks().size(), 9u);
  auto part = [&](K kind, const std::string& name) {
    for (CommandNode* b : Blocks())
      if (b->Function() == kind) return FindElement(b->RectTransform(), name);
    return static_cast<Element*>(nullptr);
  };
  auto text = [&](K kind, const std::string& name) { return part(kind, name)->GetComponent<engine::Text>()->text; };
  auto picture = [&](K kind, const std::string& name) { return part(kind, name)->GetComponent<engine::Image>()->texture; };
  using content::IconId;
  EXPECT_FLOAT_EQ(part(K::Move, "Direction")->localRotation, -90);  // right
  EXPECT_EQ(picture(K::Move, "Speed"), content::Icon(IconId::SpeedSlow));
  EXPECT_EQ(text(K::Say, "Text"), "");
  EXPECT_EQ(text(K::Say, "Time"), "3");
  EXPECT_EQ(text(K::WaitForTime, "Time"), "1");
  EXPECT_EQ(text(K::PlaySound, "Text"), "None");
  EXPECT_EQ(picture(K::PlaySound, "Sound"), content::NoSoundPicture());
  EXPECT_EQ(text(K::Repeat, "Time"), "1");
  EXPECT_EQ(picture(K::Visible, "State"), content::Icon(IconId::Eye));
  EXPECT_EQ(picture(K::Emote, "State")->Pixels(), content::EmotePictures().front()->Pixels());  // emote 0
  EXPECT_EQ(text(K::Emote, "Time"), "3");
  EXPECT_EQ(part(K::Broadcast, "ToFace")->GetComponent<engine::RawImage>()->texture, content::Icon(IconId::UnknownFace));
  EXPECT_EQ(part(K::WaitForBroadcast, "FromFace")->GetComponent<engine::RawImage>()->texture, content::Icon(IconId::UnknownFace));
  // Every kind of the palette fits it, no scrolling: each entry lies inside the panel.
  const Rect palette = RectOf(Find("Palette"));
  for (int k = int(K::StartOnPlay); k <= int(K::Broadcast); ++k) {
    const Rect entry = RectOf(Find("Palette" + code::CommandFunctionName(K(k))));
    EXPECT_TRUE(entry.xMin() >= palette.xMin() && entry.xMax() <= palette.xMax() && entry.yMin() >= palette.yMin() &&
                entry.yMax() <= palette.yMax())
        << k;
    EXPECT_GE(entry.height, content::Theme::CONTROL_MIN);
  }
  for (CommandNode* b : Blocks()) EXPECT_GE(b->OriginalSizeDelta().y, content::Theme::CONTROL_MIN);
}

}  // namespace
}  // namespace testing_code
