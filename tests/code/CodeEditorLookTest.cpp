// Screenshots of the code editor at every look shape, for looking at: a program nested to the
// limit with a Repeat refused over it (ghost and warning), and every argument popup. They also
// check the screen's layout: its parts inside the canvas, no two controls overlapping.
#include "code/CodeEditorFixture.h"

#include <string>

#include "code/ArgumentPopupManager.h"
#include "support/FingerSize.h"
#include "support/LookTest.h"

namespace testing_code {
namespace {

using K = CommandFunction;

class CodeEditorLook : public testing_support::FingerLookTest<CodeEditorTest> {
 protected:
  // A program that uses every kind, nested four deep.
  std::vector<CommandData> DeepProgram() {
    Program p;
    p.Add(K::StartOnPlay);
    p.Say("Hello, friends!", 2);
    Guid r0 = p.Repeat(3);
    p.Move(0, 1, r0);
    Guid r1 = p.Repeat(2, r0);
    p.Emote(4, 2, r1);
    Guid r2 = p.Repeat(2, r1);
    p.Add(K::Repeat, r2);  // empty, at depth 3
    p.Visible(1);
    p.Sound("Boing");
    p.Wait(2);
    p.Broadcast(Character(0), Character(1));
    p.WaitFor(Character(1), Character(0));
    return p.list;
  }
};

TEST_P(CodeEditorLook, DeepProgramWithARefusedRepeatHeldOverIt) {
  MakeStory(3, {DeepProgram()});
  Open(0);
  for (const char* part : {"BackButton", "Character0", "Character3", "PlayButton", "ClearButton", "Palette", "CodeArea"})
    ExpectInsideCanvas(part);
  EXPECT_GE(ExpectFingerSized(TopScreenElement()), 20u);
  Look("code_program");

  // Scrolled with a finger on the paper beside the code, then a new Repeat over the lower part
  // of the empty Repeat at depth 3.
  CommandNode* deepest = nullptr;
  for (CommandNode* b : Blocks())
    if (b->IsRepeat() && b->GetDepth() == 3) deepest = b;
  ASSERT_NE(deepest, nullptr);
  const Rect view = RectOf(Viewport());
  const Vec2 strip{view.xMax() - 120, view.center().y};
  app().Press(strip.x, strip.y);
  Step();
  MoveHeld(strip, strip + Vec2{0, view.center().y - Lower(deepest).y}, 10, 30);  // held still: no fling
  LetGo();
  StepSeconds(0.5);
  ExpectLayoutFits();  // the blocks scrolled away are clipped by the code area
  PickUp(PaletteItem(K::Repeat));
  CarryTo([&] { return IntoTop(deepest); });
  EXPECT_TRUE(Editor()->NestWarningShown());
  Shot(Name("code_refused"));  // mid-drag: the held block lies over the code
  LetGo();
}

TEST_P(CodeEditorLook, EmptyProgramWithTheHandCarryingAFirstBlockIn) {
  MakeStory(2, {{}});
  Open(0);
  ExpectInsideCanvas("DragHint");
  StepSeconds(0.9);  // on its way
  Look("code_empty");
  // A tap on an entry instead: its block grows in at the start of the code, the hand gone.
  const Vec2 move = PaletteItem(K::Move);
  Tap(move.x, move.y);
  StepSeconds(0.1);
  Shot(Name("code_tap_growing"));
  StepSeconds(1);
  Look("code_tapped");
}

TEST_P(CodeEditorLook, EveryPopup) {
  MakeStory(4, {DeepProgram()});
  Open(0);
  for (K kind : {K::Say, K::Move, K::Emote, K::Visible, K::PlaySound, K::WaitForTime, K::Repeat, K::Broadcast,
                 K::WaitForBroadcast}) {
    CommandNode* block = nullptr;
    for (CommandNode* b : Blocks())
      if (b->Function() == kind && !block) block = b;
    ASSERT_NE(block, nullptr);
    Editor()->OpenArguments(block);
    StepSeconds(0.4);
    code::ArgumentPanel* popup = Editor()->ArgumentManager()->OpenPopup();
    ASSERT_NE(popup, nullptr);
    ExpectInsideCanvas(popup->element()->name);
    EXPECT_GE(ExpectFingerSized(popup->element()), 2u);
    Look("code_popup_" + code::CommandFunctionName(kind));
    if (kind == K::Say) {  // typing: the dots beside the field show the room left
      Tap("TextField");
      app().engine().input().TypeText(" How are you?");
      StepSeconds(0.2);
      ExpectInsideCanvas("RoomLeft");
      Look("code_popup_Say_typing");
      BackKey();  // ends the edit only
    }
    Editor()->ArgumentManager()->Close();
    Step();
  }
}

TEST_P(CodeEditorLook, SoundBlocksShowTheirPictures) {
  Program p;
  p.Add(K::StartOnPlay);
  p.Sound("None");  // a new block: no sound yet
  p.Sound("Woof");
  p.Sound("Bell");
  p.Sound("Whistle");
  MakeStory(2, {p.list});
  Open(0);
  ExpectInsideCanvas("CodeArea");
  Look("code_sound_blocks");
}

INSTANTIATE_TEST_SUITE_P(CodeWindows, CodeEditorLook, testing_support::LookShapes(), testing_support::ShapeParamName);

}  // namespace
}  // namespace testing_code
