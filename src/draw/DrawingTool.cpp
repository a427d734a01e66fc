/*
 * Turns presses on the pixel editor's picture into edits. The brush paints straight onto the
 * picture while held, noting each changed pixel with its old colour, and its release hands that
 * list to the history, while a cancel plays it back instead. A fill is a single command executed
 * at the press, and a pan moves only the view.
 */
#include "draw/DrawingTool.h"

#include <memory>
#include <utility>

#include "data/DocumentModel.h"
#include "draw/DrawingSurface.h"
#include "draw/PixelEditor.h"

namespace draw {

using data::ExtensionMethods::GetPixel32;
using data::ExtensionMethods::IsValidPixel;

// An engaged list, even an empty one, marks a press under way; without it hold, release and cancel
// do nothing.
void BrushTool::OnTouchDown(const engine::PointerEventData&) { m_currentStroke.emplace(); }

void BrushTool::OnTouchHeld() {
  if (!m_currentStroke) return;
  const GridPosition p = m_editor->GetPixelAtMouse();
  if (!IsValidPixel(*m_editor->DrawingTexture(), p.x, p.y)) return;
  Paint(p.x, p.y);
  // In a picture 16 wide, column 3 is mirrored to 12. At 15 wide, column 7 mirrors to itself, and
  // the second call finds the brush colour there and adds nothing.
  if (m_editor->MirrorBrush()) Paint(m_editor->DrawingTexture()->width() - 1 - p.x, p.y);
}

void BrushTool::Paint(int x, int y) {
  const engine::Texture& picture = *m_editor->DrawingTexture();
  if (!IsValidPixel(picture, x, y)) return;
  const engine::Color32 current = GetPixel32(picture, x, y);
  const engine::Color32 brush = m_editor->GetBrushColor();
  if (current == brush) return;  // also keeps each pixel in the stroke once
  m_currentStroke->push_back({x, y, current, brush});
  m_editor->SetPixel(x, y, brush);
}

void BrushTool::OnTouchUp(const engine::PointerEventData&) {
  if (!m_currentStroke) return;
  std::vector<StrokeData> stroke = std::move(*m_currentStroke);
  m_currentStroke.reset();  // pushed once
  CommandStack* history = m_editor->GetCommandStack();
  if (stroke.empty() || !history) return;
  history->Execute(std::make_unique<DrawCommand>(m_editor->DrawingTexture(), std::move(stroke)));
}

void BrushTool::OnTouchCancel() {
  if (!m_currentStroke) return;
  // Newest first, so a pixel recorded twice would still end with its earliest colour.
  for (auto it = m_currentStroke->rbegin(); it != m_currentStroke->rend(); ++it) m_editor->SetPixel(it->x, it->y, it->prevColor);
  m_currentStroke.reset();
}

void FillTool::OnTouchDown(const engine::PointerEventData&) {
  const GridPosition p = m_pixelEditor->GetPixelAtMouse();
  CommandStack* history = m_pixelEditor->GetCommandStack();
  if (!history || !IsValidPixel(*m_pixelEditor->DrawingTexture(), p.x, p.y)) return;
  history->Execute(std::make_unique<FillCommand>(m_pixelEditor->DrawingTexture(), ToColorF(m_pixelEditor->GetBrushColor()), p.x, p.y));
}

void PanTool::OnTouchDrag(const engine::PointerEventData& e) { m_pixelEditor->Pan(m_pixelEditor->LocalDragDelta(e)); }

}  // namespace draw
