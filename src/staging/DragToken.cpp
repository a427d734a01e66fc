#include "staging/DragToken.h"

#include <cmath>

#include "engine/Engine.h"

namespace staging {

void DragToken::Awake() { m_rectTransform = element(); }

void DragToken::Update(float) {
  if (!m_dragging) return;
  const engine::Input& input = engine::Engine::Instance().input();
  // The cell comes from where the finger is now, also in the frame it lifts: its last move
  // and the lift often arrive together, and the lift point is where the child let go.
  FollowPointer(input.pointerPosition());
  if (!input.pointerPressed()) Drop();
}

void DragToken::FollowPointer(engine::Vec2 pointer) {
  engine::Element* self = element();
  engine::Vec2 cell;
  engine::Element* grid = GridTransform.get();
  if (grid && GetGridCoord(grid, pointer, {float(GRID_CELLS), float(GRID_CELLS)}, cell)) {
    SnapTo(int(cell.x), int(cell.y));
    return;
  }
  if (engine::Element* screen = ReferenceCanvas.get()) {
    self->SetParent(screen);
    self->SetLocalPosition(screen->ScreenToLocal(pointer));
  }
  self->localScale = {OFF_GRID_SCALE, OFF_GRID_SCALE, 1};
  m_onGrid = false;
}

void DragToken::SnapTo(int cellX, int cellY) {
  engine::Element* self = element();
  if (engine::Element* grid = GridTransform.get()) {
    self->SetParent(grid);
    const engine::Vec2 size = grid->size() / float(GRID_CELLS);
    self->SetSize(size);
    self->anchoredPosition = engine::Vec2{float(cellX), float(cellY)} * size + size * 0.5f;
  }
  self->localScale = {1, 1, 1};
  m_onGrid = true;
  m_gridCoord = {float(cellX), float(cellY)};
}

void DragToken::Drop() {
  m_dragging = false;
  if (Dropped.ListenerCount() > 0) Dropped.Invoke(this, DroppedEventArgs{m_onGrid, m_gridCoord});
}

bool DragToken::GetGridCoord(const engine::Element* rectTransform, engine::Vec2 pos, engine::Vec2 gridDimensions,
                             engine::Vec2& gridPos) {
  gridPos = {0, 0};
  if (!rectTransform) return false;
  const engine::Rect r = rectTransform->rect();
  const engine::Vec2 local = rectTransform->ScreenToLocal(pos);
  const int gx = int(gridDimensions.x), gy = int(gridDimensions.y);
  if (gx <= 0 || gy <= 0 || r.width <= 0 || r.height <= 0) return false;
  // Floored, not truncated: half a cell left of the grid is column -1, not column 0.
  const float x = std::floor((local.x - r.x) / (r.width / float(gx)));
  const float y = std::floor((local.y - r.y) / (r.height / float(gy)));
  if (x < 0 || x >= float(gx) || y < 0 || y >= float(gy)) return false;
  gridPos = {x, y};
  return true;
}

}  // namespace staging
