// Screenshots of the code editor at 16:9 and 4:3, for looking at: a program nested to the
// limit with a Repeat refused over it (ghost and warning), and every argument popup. They also
// check that the screen's parts stay inside the canvas.
#include "code/CodeEditorFixture.h"

#include <string>

#include "code/ArgumentPopupManager.h"

namespace testing_code {
namespace {

using K = CommandFunction;

class CodeEditorLook : public CodeEditorTest, public ::testing::WithParamInterface<Vec2> {
 protected:
  engine::EngineOptions Options() const override {
    return testing_support::WindowOptions(int(GetParam().x), int(GetParam().y));
  }
  std::string Name(const std::string& what) const {
    return "code_" + what + "_" + std::to_string(int(GetParam().x)) + "x" + std::to_string(int(GetParam().y)) + ".png";
  }
  void ExpectInsideCanvas(const std::string& name) {
    Element* e = Find(name);
    ASSERT_NE(e, nullptr) << name;
    const Rect r = e->WorldRect();
    const Vec2 canvas = app().engine().CanvasSize();
    EXPECT_TRUE(r.xMin() >= 0 && r.yMin() >= 0 && r.xMax() <= canvas.x && r.yMax() <= canvas.y) << name;
  }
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
  Shot(Name("program"));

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
  const Vec2 from = PaletteItem(K::Repeat);
  PickUp(from);
  FollowHeld(from + Vec2{60, 0}, [&] { return Lower(deepest); });
  EXPECT_TRUE(Editor()->NestWarningShown());
  Shot(Name("refused"));
  LetGo();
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
    Shot(Name("popup_" + code::CommandFunctionName(kind)));
    Editor()->ArgumentManager()->Close();
    Step();
  }
}

INSTANTIATE_TEST_SUITE_P(CodeWindows, CodeEditorLook, ::testing::Values(Vec2{1920, 1080}, Vec2{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
}  // namespace testing_code
