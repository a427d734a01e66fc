#include "draw/CommandStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Records every call into a shared trace, so the order across edits shows.
class Recorder : public draw::ICommand {
 public:
  // The trace is borrowed, so each test declares the string before the stack, which is then
  // destroyed first.
  Recorder(std::string name, std::string* trace) : m_name(std::move(name)), m_trace(trace) {}
  void Execute() override { *m_trace += "x" + m_name; }
  void Undo() override { *m_trace += "u" + m_name; }
  void Redo() override { *m_trace += "r" + m_name; }

 private:
  std::string m_name;
  std::string* m_trace;
};

TEST(CommandStack, ExecuteAfterUndoDropsTheRedoListAndUndoGoesNewestFirst) {
  std::string trace;
  draw::CommandStack stack;
  stack.Execute(std::make_unique<Recorder>("A", &trace));
  stack.Execute(std::make_unique<Recorder>("B", &trace));
  stack.Undo();
  EXPECT_TRUE(stack.CanRedo());
  stack.Execute(std::make_unique<Recorder>("C", &trace));
  EXPECT_FALSE(stack.CanRedo());
  stack.Undo();
  stack.Undo();
  EXPECT_FALSE(stack.CanUndo());
  stack.Redo();
  // Executing C dropped the undone B, so the undos reach C and then A, and the last redo brings
  // back A alone.
  EXPECT_EQ(trace, "xAxBuBxCuCuArA");
  EXPECT_EQ(stack.UndoCount(), 1);
  EXPECT_EQ(stack.RedoCount(), 1);
}

TEST(CommandStack, UndoAndRedoOnAnEmptyHistoryDoNothing) {
  std::string trace;
  draw::CommandStack stack;
  stack.Undo();
  stack.Redo();
  stack.Execute(std::make_unique<Recorder>("A", &trace));
  stack.Redo();  // nothing undone yet
  stack.Clear();
  stack.Undo();
  EXPECT_EQ(trace, "xA");
  EXPECT_FALSE(stack.CanUndo());
  EXPECT_FALSE(stack.CanRedo());
}

// The editors save on OnStep: it comes after the edit's own call, once per step taken, and
// never for an undo or redo with nothing to take nor for Clear.
TEST(CommandStack, OnStepFollowsEachStepTakenOnce) {
  std::string trace;
  draw::CommandStack stack;
  engine::Subscription steps = stack.OnStep.Subscribe([&] { trace += "."; });
  stack.Undo();
  stack.Redo();
  stack.Execute(std::make_unique<Recorder>("A", &trace));
  stack.Execute(std::make_unique<Recorder>("B", &trace));
  stack.Undo();
  stack.Redo();
  stack.Redo();
  stack.Clear();
  stack.Undo();
  EXPECT_EQ(trace, "xA.xB.uB.rB.");
}

}  // namespace
