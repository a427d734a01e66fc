#pragma once
// The undo history of the painting editors. Every change a child makes to a picture or a tile
// grid is one ICommand: Execute applies it the first time, Undo takes it back, Redo applies it
// again. An edit owns everything it needs to reverse itself (its stroke list, its snapshot), so
// nothing done later can change what undo restores.
#include <memory>
#include <vector>

#include "engine/Event.h"

namespace draw {

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute() = 0;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
};

class CommandStack {
 public:
  // Drops the redo list, executes the edit and makes it the newest undoable one.
  void Execute(std::unique_ptr<ICommand> command);
  void Undo();  // nothing when there is nothing to undo
  void Redo();  // nothing when there is nothing to redo
  bool CanUndo() const { return !m_undoStack.empty(); }
  bool CanRedo() const { return !m_redoStack.empty(); }
  void Clear();

  int UndoCount() const { return int(m_undoStack.size()); }
  int RedoCount() const { return int(m_redoStack.size()); }

  // Raised once after each Execute, Undo and Redo that takes a step (not for an undo or redo
  // with nothing to take, nor for Clear): what the editors save on.
  engine::Event<> OnStep;

 private:
  std::vector<std::unique_ptr<ICommand>> m_undoStack;  // oldest first
  std::vector<std::unique_ptr<ICommand>> m_redoStack;  // most recently undone last
};

}  // namespace draw
