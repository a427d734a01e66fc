#pragma once
// The code editor opened the way the scene editor opens it: a saved story of built-in
// characters and a saved scene, the open-document state set, CodeEditor::Show. Blocks are
// dragged from the palette and around the code area with the simulated finger, frame by frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "code/CodeEditor.h"
#include "code/CommandNode.h"
#include "content/Theme.h"
#include "data/DataManager.h"
#include "data/FileFormat.h"
#include "engine/Files.h"
#include "engine/Math.h"
#include "support/AppTest.h"
#include "support/Program.h"

namespace testing_code {

using code::CodeEditor;
using code::CommandNode;
using data::CommandData;
using data::CommandFunction;
using data::Guid;
using engine::Element;
using engine::Rect;
using engine::Vec2;
using testing_support::Program;

class CodeEditorTest : public testing_support::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    store = data::DataManager::Instance;
    ASSERT_NE(store, nullptr);
    ASSERT_GE(store->premadeCharacterList.size(), 5u);
  }

  Guid Character(int i) const { return store->premadeCharacterList[size_t(i)]; }

  // A saved story of `characters` built-in characters and one saved scene in which each has
  // an actor entry with the given program (none given: no list yet).
  void MakeStory(int characters, const std::vector<std::vector<CommandData>>& programs = {}) {
    story = std::make_shared<data::StoryData>();
    story->guid = Guid::NewGuid();
    story->name = "Story";
    scene = std::make_shared<data::SceneData>();
    scene->guid = Guid::NewGuid();
    scene->name = "Scene";
    scene->background = store->PremadeBackgrounds.front()->guid;
    story->scenes.push_back(scene->guid);
    for (int i = 0; i < characters; ++i) {
      story->characters.push_back(Character(i));
      data::ActorData actor;
      actor.startX = 2 + i;
      actor.startY = 3;
      actor.inScene = true;
      if (size_t(i) < programs.size()) actor.commands = programs[size_t(i)];
      scene->actorData.Set(Character(i), actor);
    }
    data::DataManager::sceneTable[scene->guid] = scene;
    ASSERT_TRUE(store->SaveScene(*scene));
    ASSERT_TRUE(store->SaveStory(story));
  }

  // Opens the editor on character `index` of the story.
  void Open(int index = 0) {
    data::DataManager::OpenStory = story;
    data::DataManager::OpenScene = scene;
    data::DataManager::OpenFile = Character(index);
    CodeEditor::Show(Character(index));
    Step(2);
    ASSERT_EQ(TopScreen(), Editor());
  }
  void OpenWith(const std::vector<CommandData>& program, int characters = 2) {
    MakeStory(characters, {program});
    Open(0);
  }

  CodeEditor* Editor() const { return CodeEditor::Instance; }
  Element* Stack() const { return Editor()->CommandHolder(); }
  Element* Viewport() const { return Editor()->CodeViewport(); }
  std::vector<CommandNode*> Blocks() const {
    std::vector<CommandNode*> out;
    CommandNode::CollectPreOrder(Stack(), out);
    return out;
  }
  std::vector<CommandFunction> Kinds() const {
    std::vector<CommandFunction> out;
    for (CommandNode* b : Blocks()) out.push_back(b->Function());
    return out;
  }
  CommandNode* BlockAt(size_t preOrderIndex) const {
    auto blocks = Blocks();
    return preOrderIndex < blocks.size() ? blocks[preOrderIndex] : nullptr;
  }
  // The program of character `index` as the scene file on disk holds it.
  std::vector<CommandData> Stored(int index = 0) const {
    std::optional<std::string> text =
        engine::Files::ReadText(engine::Files::Join(store->sceneFolderPath, scene->guid.ToString() + ".scene"));
    if (!text) return {};
    auto read = data::FileFormat::ReadScene(*text);
    if (!read) return {};
    const data::ActorData* actor = read->actorData.Find(Character(index));
    return actor && actor->commands ? *actor->commands : std::vector<CommandData>{};
  }
  std::vector<CommandFunction> StoredKinds(int index = 0) const {
    std::vector<CommandFunction> out;
    for (const CommandData& c : Stored(index)) out.push_back(c.function);
    return out;
  }

  // --- where the finger goes ----------------------------------------------------------------
  static Rect RectOf(const Element* e) { return e->WorldRect(); }
  static Rect RectOf(const CommandNode* b) { return b->RectTransform()->WorldRect(); }
  // In a block's header (its collapsed part), the upper or lower half, left of its argument.
  static Vec2 Upper(const CommandNode* b) {
    Rect r = RectOf(b);
    return {r.xMin() + 60, r.yMax() - 0.25f * b->OriginalSizeDelta().y};
  }
  static Vec2 Lower(const CommandNode* b) {
    Rect r = RectOf(b);
    return {r.xMin() + 60, r.yMax() - 0.75f * b->OriginalSizeDelta().y};
  }
  // The middle of a block's header.
  static Vec2 Middle(const CommandNode* b) {
    Rect r = RectOf(b);
    return {r.xMin() + 60, r.yMax() - 0.5f * b->OriginalSizeDelta().y};
  }
  // Inside the code area, below every block.
  Vec2 BelowTheCode() const {
    Rect v = RectOf(Viewport());
    return {v.xMin() + 300, v.yMin() + 60};
  }
  Vec2 PaletteItem(CommandFunction kind) const {
    return RectOf(Find("Palette" + code::CommandFunctionName(kind))).center();
  }

  // Moves the held finger to `to` over `steps` frames, then holds it there `hold` frames.
  void MoveHeld(Vec2 from, Vec2 to, int steps = 4, int hold = 2) {
    for (int i = 1; i <= steps; ++i) {
      Vec2 p = engine::Lerp(from, to, float(i) / float(steps));
      app().MoveTo(p.x, p.y);
      Step();
    }
    Step(hold);
  }
  // Moves the held finger towards a point that may move as the blocks make room (the ghost
  // pushes them about), a step a frame, until it is there.
  template <class Target>
  void FollowHeld(Vec2 from, Target target, int frames = 12) {
    Vec2 p = from;
    for (int i = 0; i < frames; ++i) {
      p = engine::Lerp(p, target(), i + 1 < frames / 2 ? 0.5f : 1.0f);
      app().MoveTo(p.x, p.y);
      Step();
    }
  }
  // Scrolls the code with a finger on the paper beside it until `block` is in the middle of
  // the view (as near as the code's ends allow); held still before letting go, so it stays.
  void ScrollTo(const CommandNode* block) {
    const Rect view = RectOf(Viewport());
    const Vec2 strip{view.xMax() - 100, view.center().y};
    const float by = view.center().y - RectOf(block).yMax();
    app().Press(strip.x, strip.y);
    Step();
    MoveHeld(strip, strip + Vec2{0, by}, 8, 30);
    LetGo();
    Step(30);
  }
  // Presses at `from` and drags past the threshold: the drag has begun.
  void PickUp(Vec2 from) {
    app().Press(from.x, from.y);
    Step();
    app().MoveTo(from.x + 60, from.y);
    Step();
  }
  void LetGo() {
    app().Release();
    Step();
  }
  // --- where the held block goes: its top-left corner, at a place it lands -----------------
  static Vec2 Corner(const Rect& r) { return {r.xMin(), r.yMax()}; }
  // Over a block: before it. Just below a block: after it. Right under a Repeat's header,
  // one step in: into its top.
  static Vec2 Over(const CommandNode* b) { return Corner(RectOf(b)); }
  static Vec2 Below(const CommandNode* b, float gap = 24) {
    Rect r = RectOf(b);
    return {r.xMin(), r.yMin() - gap};
  }
  static Vec2 IntoTop(const CommandNode* repeat) {
    Rect r = RectOf(repeat);
    return {r.xMin() + content::Theme::REPEAT_RAIL,
            r.yMax() - repeat->OriginalSizeDelta().y - content::Theme::BLOCK_SPACING};
  }
  Vec2 Finger() { return app().engine().input().pointerPosition(); }
  // The finger from the held block's corner (unturned: it trembles outside the code area):
  // where it holds the block.
  Vec2 Grip() {
    CommandNode* held = Editor()->Dragged();
    if (!held) return {0, 0};
    const Element* e = held->RectTransform();
    return Finger() - e->LocalToScreen(Corner(e->rect()));
  }
  // Carries the held block until its corner is at `corner()`, read again every frame (the code
  // moves as the ghost makes room).
  template <class Target>
  void CarryTo(Target corner, int frames = 12) {
    const Vec2 grip = Grip();
    FollowHeld(Finger(), [&] { return corner() + grip; }, frames);
  }
  template <class Target>
  void DragFromPaletteTo(CommandFunction kind, Target corner) {
    PickUp(PaletteItem(kind));
    CarryTo(corner);
    LetGo();
  }
  template <class Target>
  void DragBlockTo(const CommandNode* block, Target corner) {
    PickUp(Middle(block));
    CarryTo(corner);
    LetGo();
  }

  // A new block of `kind` from the palette, let go at `to`.
  void DragFromPalette(CommandFunction kind, Vec2 to) {
    const Vec2 from = PaletteItem(kind);
    PickUp(from);
    MoveHeld(from + Vec2{60, 0}, to);
    LetGo();
  }
  // A block picked up in its header and let go at `to`.
  void DragBlock(const CommandNode* block, Vec2 to) {
    const Vec2 from = Middle(block);
    PickUp(from);
    MoveHeld(from + Vec2{60, 0}, to);
    LetGo();
  }

  data::DataManager* store = nullptr;
  data::StoryPtr story;
  data::ScenePtr scene;
};

}  // namespace testing_code
