#include "draw/DrawingTool.h"

#include "draw/DrawingSurface.h"

namespace draw {

void PanTool::OnTouchDrag(const engine::PointerEventData& e) { m_pixelEditor->Pan(m_pixelEditor->LocalDragDelta(e)); }

}  // namespace draw
