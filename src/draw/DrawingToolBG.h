#pragma once
// The background editor's tools: they paint tile ids into its TileCanvas. The brush and the
// fill reach the editor through ITilePainter, which the background editor implements.
#include <optional>
#include <vector>

#include "data/DocumentModel.h"
#include "draw/CommandStack.h"
#include "draw/GridPosition.h"
#include "draw/TileCanvas.h"
#include "draw/TileEdits.h"
#include "engine/Input.h"

namespace draw {

template <class Tool>
class DrawingSurface;

class DrawingToolBG {
 public:
  virtual ~DrawingToolBG() = default;
  virtual void OnTouchDown(const engine::PointerEventData&) {}
  virtual void OnTouchUp(const engine::PointerEventData&) {}
  virtual void OnTouchDrag(const engine::PointerEventData&) {}
  virtual void OnTouchHeld() {}
  // A second finger turned the press into a gesture: what the press painted is taken back and
  // its release pushes nothing.
  virtual void OnTouchCancel() {}
};

// What the tile tools use of the background editor.
class ITilePainter {
 public:
  virtual ~ITilePainter() = default;
  // The brush value: the selected tile's id, or the empty GUID for the eraser.
  virtual data::Guid GetBrushColor() const = 0;
  // The cell under the pointer (GetTile over the canvas's rectangle and grid size).
  virtual GridPosition GetTileAtMouse() const = 0;
  virtual TileCanvas* GetCanvas() const = 0;
  // Tests the cell, stores the id and redraws the canvas.
  virtual void SetTile(int x, int y, const data::Guid& id) = 0;
  // The history the tools push their edits on.
  virtual CommandStack& GetCommandStack() = 0;
};

// Paints the cell under the pointer once per frame while held; the release pushes the stroke
// as one edit (none when nothing changed).
class BrushToolBG : public DrawingToolBG {
 public:
  explicit BrushToolBG(ITilePainter* editor) : m_editor(editor) {}
  void OnTouchDown(const engine::PointerEventData&) override;
  void OnTouchUp(const engine::PointerEventData&) override;
  void OnTouchHeld() override;
  void OnTouchCancel() override;

 private:
  std::optional<std::vector<TileStrokeData>> m_currentStroke;  // none until the first press
  ITilePainter* m_editor;
};

// A press fills the connected area of equal tiles under it.
class FillToolBG : public DrawingToolBG {
 public:
  explicit FillToolBG(ITilePainter* editor) : m_pixelEditor(editor) {}
  void OnTouchDown(const engine::PointerEventData&) override;

 private:
  ITilePainter* m_pixelEditor;
};

class PanToolBG : public DrawingToolBG {
 public:
  explicit PanToolBG(DrawingSurface<DrawingToolBG>* editor) : m_pixelEditor(editor) {}
  void OnTouchDrag(const engine::PointerEventData& e) override;

 private:
  DrawingSurface<DrawingToolBG>* m_pixelEditor;
};

}  // namespace draw
