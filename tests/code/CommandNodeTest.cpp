// Command blocks on their own: a code area (editor root, scrolled viewport, block stack) built
// in a headless engine with the app's block templates, driven through the real pointer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "code/CommandNode.h"
#include "content/CommandBlockTemplates.h"
#include "content/Theme.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollView.h"
#include "support/EventLog.h"
#include "support/HeadlessApp.h"

namespace code {
template <class T>
std::ostream& operator<<(std::ostream& out, const ArgumentEventArgs<T>& e) {
  return out << e.name << "=" << e.value;
}
}  // namespace code

namespace {

using code::CommandNode;
using data::CommandFunction;
using engine::Element;
using engine::Vec2;
using testing_support::EventLog;
using testing_support::Lines;
namespace T = content::Theme;

class CommandBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    auto editor = std::make_unique<Element>("Editor");
    editor->Stretch();
    editor->AddComponent<engine::Canvas>();
    root = app.root()->AddChild(std::move(editor));
    // The code area on the right; the left side stands for the palette.
    viewport = root->CreateChild("Viewport");
    viewport->SetAnchorsAndPivot({0, 0});
    viewport->anchoredPosition = {600, 40};
    viewport->sizeDelta = {1200, 900};
    viewport->AddComponent<engine::Image>()->color = T::CODE_PAPER;
    viewport->AddComponent<engine::Mask>();
    scroll = viewport->AddComponent<engine::ScrollView>();
    stack = viewport->CreateChild("Stack");
    stack->SetAnchorsAndPivot({0, 1});
    stack->sizeDelta = {700, 0};
    auto* list = stack->AddComponent<engine::VerticalLayoutGroup>();
    list->padding = {20, 20, 20, 20};
    list->spacing = T::BLOCK_SPACING;
    list->fitToContent = true;
    scroll->content = stack;
    app.Step();
  }

  // A block of `kind` with a fresh record and its defaults, in `list` (the stack by default).
  CommandNode* Block(CommandFunction kind, Element* list = nullptr) {
    auto* block = content::CommandBlockTemplate(kind).InstantiateAs<CommandNode>(list ? list : stack);
    data::CommandData record;
    record.id = data::Guid::NewGuid();
    record.function = kind;
    block->SetCommandData(record);
    block->InitArguments();
    block->SetEditorElements(root, stack, viewport);
    block->InitGhost();
    return block;
  }
  CommandNode* Repeat(Element* list = nullptr) { return Block(CommandFunction::Repeat, list); }
  // A chain of Repeats nested `depth` deep below a top-level one: the innermost.
  CommandNode* NestedRepeats(int depth) {
    CommandNode* r = Repeat();
    for (int i = 0; i < depth; ++i) r = Repeat(r->Holder());
    return r;
  }
  void Settle() {
    CommandNode::SettleLayout(stack);
    app.Step();
  }

  testing_support::HeadlessApp app;
  Element* root = nullptr;
  Element* viewport = nullptr;
  Element* stack = nullptr;
  engine::ScrollView* scroll = nullptr;
};

TEST_F(CommandBlocks, ArgumentsAreWrittenOnlyThroughSetIntAndSetStringWhichRaiseOnEveryWrite) {
  CommandNode* say = Block(CommandFunction::Say);
  EventLog events;
  events.Watch(say->IntValueChanged, "int");
  events.Watch(say->StringValueChanged, "string");
  events.Watch(say->DataChanged, "data");

  say->SetInt("Time", 3);  // the same value again: raised all the same
  say->SetInt("Volume", 7);  // a name not yet present is added
  say->SetString("Text", "Hi");
  EXPECT_EQ(events.Calls(), (Lines{"int(SayBlock, Time=3)", "int(SayBlock, Volume=7)", "string(SayBlock, Text=Hi)"}));
  int n = 0;
  std::string s;
  EXPECT_TRUE(say->GetInt("Volume", n));
  EXPECT_EQ(n, 7);
  EXPECT_TRUE(say->GetString("Text", s));
  EXPECT_EQ(s, "Hi");
  n = -5;
  EXPECT_FALSE(say->GetInt("Speed", n));
  EXPECT_EQ(n, -5);  // an absent argument leaves the output alone

  // Bound to the record it holds: nothing; to another: DataChanged once.
  events.Clear();
  say->SetCommandData(say->GetCommandData());
  data::CommandData other = say->GetCommandData();
  other.id = data::Guid::NewGuid();
  say->SetCommandData(other);
  EXPECT_EQ(events.Calls(), Lines{"data(SayBlock)"});
}

TEST_F(CommandBlocks, ARepeatGrowsAroundItsBlocksWithBackingColoursAlternatingByDepth) {
  CommandNode* outer = Repeat();
  Settle();
  const Vec2 collapsed = outer->RectTransform()->size();
  EXPECT_EQ(collapsed, T::BLOCK_SIZE);
  EXPECT_FALSE(outer->RectTransform()->Find("Backing")->activeSelf());
  EXPECT_FALSE(outer->RectTransform()->Find("Connector")->activeSelf());

  // Depths 0 to 3, each holding the next, the innermost a Move.
  CommandNode* repeats[4] = {outer, nullptr, nullptr, nullptr};
  for (int d = 1; d < 4; ++d) repeats[d] = Repeat(repeats[d - 1]->Holder());
  Block(CommandFunction::Move, repeats[3]->Holder());
  Settle();
  const engine::Color32 expected[4] = {T::BLOCK_BACKING_EVEN, T::BLOCK_BACKING_ODD, T::BLOCK_BACKING_EVEN,
                                       T::BLOCK_BACKING_ODD};
  for (int d = 0; d < 4; ++d) {
    SCOPED_TRACE(d);
    Element* e = repeats[d]->RectTransform();
    EXPECT_EQ(repeats[d]->GetDepth(), d);
    EXPECT_TRUE(e->Find("Backing")->activeSelf());
    EXPECT_TRUE(e->Find("Connector")->activeSelf());
    EXPECT_EQ(e->Find("Backing")->GetComponent<engine::Image>()->color, expected[d]);
    // Grown to the bottom of its holder, every enclosing Repeat around it.
    Element* holder = repeats[d]->Holder();
    EXPECT_FLOAT_EQ(e->size().y, T::BLOCK_SIZE.y + holder->size().y);
    EXPECT_GE(e->size().x, holder->size().x);
    if (d > 0) {  // inside the one around it, above its foot
      const engine::Rect outer = repeats[d - 1]->RectTransform()->WorldRect();
      EXPECT_GE(e->WorldRect().yMin(), outer.yMin() + T::REPEAT_FOOT - 0.5f);
      EXPECT_LE(e->WorldRect().xMax(), outer.xMax() + 0.5f);
    }
  }
  EXPECT_EQ(T::BLOCK_BACKING_EVEN, (engine::ColorF{0.34f, 0.388f, 0.4f, 1}.To32()));
  EXPECT_EQ(T::BLOCK_BACKING_ODD, (engine::ColorF{0.509f, 0.553f, 0.564f, 1}.To32()));
}

// A Repeat grows around its body again in the frame the body changes, and otherwise leaves
// itself as it stands (its backing, coloured by hand here, keeps the colour given it).
TEST_F(CommandBlocks, ARepeatGrowsAgainWhenItsBodyChangesAndOnlyThen) {
  CommandNode* repeat = Repeat();
  CommandNode* other = Repeat();
  Block(CommandFunction::Move, repeat->Holder());
  Block(CommandFunction::Move, other->Holder());
  app.Step(2);
  Element* e = repeat->RectTransform();
  Element* holder = repeat->Holder();
  auto* backing = e->Find("Backing")->GetComponent<engine::Image>();
  const engine::Color32 byHand = engine::Color32::Hex(0xff00ff);
  struct Case {
    const char* change;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"a block added", [&] { Block(CommandFunction::Say, holder); }},
      {"a block removed", [&] { holder->GetChild(holder->childCount() - 1)->Destroy(); }},
      {"a block in it resized", [&] {
         Element* first = holder->GetChild(0);
         first->SetSize(first->size() + Vec2{0, 40});
       }},
      {"a Repeat nested into it", [&] { Block(CommandFunction::Move, Repeat(holder)->Holder()); }},
      {"itself nested a level deeper", [&] { e->SetParent(other->Holder()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    app.Step(3);  // the last change settled: a Repeat grown inside it is measured the frame after
    backing->color = byHand;
    app.Step(3);
    EXPECT_EQ(backing->color, byHand);  // nothing changed: not laid out again
    c.make();
    app.Step();
    EXPECT_EQ(backing->color, repeat->GetBackingColor());
    EXPECT_FLOAT_EQ(e->size().y, T::BLOCK_SIZE.y + holder->size().y);
  }
  EXPECT_EQ(backing->color, T::BLOCK_BACKING_ODD);  // the colour of its new depth
}

TEST_F(CommandBlocks, NestingLimitAppliesToRepeatsOnly) {
  struct Case {
    const char* what;
    bool draggedHoldsARepeat;
    bool draggedIsRepeat;
    int targetDepth;
    bool allowed;
  };
  const Case cases[] = {
      {"lone Repeat into depth 0", false, true, 0, true},
      {"lone Repeat into depth 2", false, true, 2, true},
      {"lone Repeat into depth 3", false, true, 3, false},
      {"Move into depth 3", false, false, 3, true},
      {"Repeat{Repeat} into depth 0", true, true, 0, true},
      {"Repeat{Repeat} into depth 1", true, true, 1, true},
      {"Repeat{Repeat} into depth 2", true, true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandNode* target = NestedRepeats(c.targetDepth);
    // The dragged block hangs outside the stack (depth 0), as it does while dragged.
    CommandNode* dragged = Block(c.draggedIsRepeat ? CommandFunction::Repeat : CommandFunction::Move, root);
    if (c.draggedHoldsARepeat) Repeat(dragged->Holder());
    EventLog events;
    events.Watch(dragged->FailedToNest, "failed");
    EXPECT_EQ(target->GetDepth(), c.targetDepth);
    EXPECT_EQ(CommandNode::CheckCanNest(dragged, target), c.allowed);
    EXPECT_EQ(events.Calls(), c.allowed ? Lines{} : Lines{"failed(RepeatBlock)"});
    EXPECT_EQ(dragged->GetMaxDepth(), 3);
  }
}

TEST_F(CommandBlocks, AFactoryCopyGetsARecordOfItsOwnAndIsDraggedAtOnce) {
  Element* item = root->CreateChild("PaletteItem");
  item->SetAnchorsAndPivot({0, 0});
  item->anchoredPosition = {200, 500};
  item->sizeDelta = {200, 112};
  item->AddComponent<engine::Image>();
  auto* factory = item->AddComponent<code::CommandFactory>();
  factory->Bind({.blockTemplate = content::CommandBlockTemplate(CommandFunction::Say), .spawnParent = root});

  app.Press(200, 500);
  app.Step();
  app.MoveTo(300, 500);
  app.Step();
  ASSERT_EQ(root->childCount(), 3);  // the viewport, the item, the copy
  engine::Ref<CommandNode> first = root->GetChild(2)->GetComponent<CommandNode>();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->IsDragging());
  app.Release();
  app.Step();
  EXPECT_FALSE(first);  // let go beside the code: gone

  CommandNode* second = factory->CreateBlock();
  CommandNode* third = factory->CreateBlock();
  EXPECT_FALSE(second->GetCommandData().id.IsEmpty());
  EXPECT_NE(second->GetCommandData().id, third->GetCommandData().id);
  EXPECT_EQ(second->Function(), CommandFunction::Say);
  int time = 0;
  EXPECT_TRUE(second->GetInt("Time", time));
  EXPECT_EQ(time, 3);
}

TEST_F(CommandBlocks, APressOnAGrownRepeatsBodyScrollsTheCodeInsteadOfDraggingIt) {
  CommandNode* repeat = Repeat();
  for (int i = 0; i < 7; ++i) Block(CommandFunction::Move, repeat->Holder());
  Settle();
  ASSERT_GT(stack->size().y, viewport->size().y);  // taller than the view: it can scroll
  // The rail beside the nested blocks, well below the header.
  const engine::Rect body = repeat->RectTransform()->Find("Backing")->WorldRect();
  const Vec2 at{repeat->RectTransform()->WorldRect().xMin() + T::REPEAT_RAIL * 0.5f, body.center().y};
  const float before = stack->anchoredPosition.y;
  app.Drag(at, at + Vec2{0, 200}, 8);
  EXPECT_FALSE(repeat->IsDragging());
  EXPECT_EQ(repeat->RectTransform()->parent(), stack);
  EXPECT_GT(stack->anchoredPosition.y, before + 100);
}

}  // namespace
