/*
 * Moves each edit between two lists that own it: its effect is applied or reversed first, then it
 * joins the other list, and listeners are told last, when CanUndo and CanRedo already describe the
 * new state.
 */
#include "draw/CommandStack.h"

namespace draw {

void CommandStack::Execute(std::unique_ptr<ICommand> command) {
  if (!command) return;
  m_redoStack.clear();
  command->Execute();
  m_undoStack.push_back(std::move(command));
  OnStep.Invoke();
}

void CommandStack::Undo() {
  if (!CanUndo()) return;
  std::unique_ptr<ICommand> command = std::move(m_undoStack.back());
  m_undoStack.pop_back();
  command->Undo();
  m_redoStack.push_back(std::move(command));
  OnStep.Invoke();
}

void CommandStack::Redo() {
  if (!CanRedo()) return;
  std::unique_ptr<ICommand> command = std::move(m_redoStack.back());
  m_redoStack.pop_back();
  command->Redo();
  m_undoStack.push_back(std::move(command));
  OnStep.Invoke();
}

void CommandStack::Clear() {
  m_undoStack.clear();
  m_redoStack.clear();
}

}  // namespace draw
