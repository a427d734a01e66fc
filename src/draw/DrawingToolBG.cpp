/*
 * Turns pointer input on the background grid into edits. The brush writes cells while held and
 * collects what it changed, then hands the list to the history on release; a cancelled stroke is
 * written back instead. The fill goes to the history as one command, and panning moves the view
 * without touching a tile.
 */
#include "draw/DrawingToolBG.h"

#include <memory>
#include <utility>

#include "draw/DrawingSurface.h"

namespace draw {

void BrushToolBG::OnTouchDown(const engine::PointerEventData&) { m_currentStroke.emplace(); }

void BrushToolBG::OnTouchHeld() {
  if (!m_currentStroke) return;
  TileCanvas* canvas = m_editor->GetCanvas();
  if (!canvas) return;
  const GridPosition cell = m_editor->GetTileAtMouse();
  if (!canvas->IsValidTile(cell.x, cell.y)) return;
  const data::Guid current = canvas->GetTile(cell.x, cell.y);
  const data::Guid brush = m_editor->GetBrushColor();
  if (current == brush) return;
  // The old id is noted before the write below, as nothing else here keeps it for undo or cancel.
  m_currentStroke->push_back({cell.x, cell.y, current, brush});
  m_editor->SetTile(cell.x, cell.y, brush);
}

void BrushToolBG::OnTouchUp(const engine::PointerEventData&) {
  if (!m_currentStroke) return;
  std::vector<TileStrokeData> stroke = std::move(*m_currentStroke);
  // Moving the vector out leaves the optional engaged, so this is what ends the stroke.
  m_currentStroke.reset();  // pushed once
  if (stroke.empty()) return;
  m_editor->GetCommandStack().Execute(std::make_unique<DrawTileCommand>(m_editor->GetCanvas(), std::move(stroke)));
}

void BrushToolBG::OnTouchCancel() {
  if (!m_currentStroke) return;
  // Newest first, so a cell listed twice, A to B and then B to C, ends at A.
  for (auto it = m_currentStroke->rbegin(); it != m_currentStroke->rend(); ++it) m_editor->SetTile(it->x, it->y, it->prevColor);
  m_currentStroke.reset();
}

void FillToolBG::OnTouchDown(const engine::PointerEventData&) {
  TileCanvas* canvas = m_pixelEditor->GetCanvas();
  if (!canvas) return;
  const GridPosition cell = m_pixelEditor->GetTileAtMouse();
  if (!canvas->IsValidTile(cell.x, cell.y)) return;
  m_pixelEditor->GetCommandStack().Execute(
      std::make_unique<FillTilesCommand>(canvas, m_pixelEditor->GetBrushColor(), cell.x, cell.y));
}

void PanToolBG::OnTouchDrag(const engine::PointerEventData& e) { m_pixelEditor->Pan(m_pixelEditor->LocalDragDelta(e)); }

}  // namespace draw
