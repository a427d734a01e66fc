#pragma once
// A character on the scene editor's grid that the finger drags: while dragged it snaps from
// cell to cell over the grid (one cell in size) and floats under the finger, twice as large,
// off it. Letting go reports the cell, or that it left the grid, through Dropped.
#include "data/DocumentModel.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace staging {

struct DroppedEventArgs {
  bool onGrid = false;
  engine::Vec2 gridPos;  // cell x, cell y, whole numbers
};

class DragToken : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler {
 public:
  static constexpr int GRID_CELLS = data::GRID_SIZE;
  static constexpr float OFF_GRID_SCALE = 2;

  engine::Event<DragToken*, const DroppedEventArgs&> Dropped;
  engine::Ref<engine::Element> GridTransform;    // the grid it snaps to
  engine::Ref<engine::Element> ReferenceCanvas;  // the screen: its parent while off the grid
  data::Guid Id;                                 // the character it stands for

  engine::Element* rectTransform() const { return m_rectTransform; }
  bool OnGrid() const { return m_onGrid; }
  bool IsDragging() const { return m_dragging; }
  engine::Vec2 GridCoord() const { return m_gridCoord; }

  void Awake() override;
  void Update(float dt) override;  // the drag step
  void OnBeginDrag(engine::PointerEventData&) override { m_dragging = true; }
  // The token follows the pointer in its per-frame step; taking the drag events here keeps
  // the press from becoming anything else and gives it the display's physical threshold.
  void OnDrag(engine::PointerEventData&) override {}

  void ForceBeginDrag() { m_dragging = true; }
  // Puts the token on a cell of its grid, centred and one cell in size.
  void SnapTo(int cellX, int cellY);
  void Drop();

  // The cell of `gridDimensions` under the canvas point `pos` in `rectTransform`'s rectangle:
  // true with the cell, or false with (0, 0) when the point is outside (the right and top
  // borders are outside).
  static bool GetGridCoord(const engine::Element* rectTransform, engine::Vec2 pos, engine::Vec2 gridDimensions,
                           engine::Vec2& gridPos);

 private:
  engine::Element* m_rectTransform = nullptr;
  bool m_onGrid = false;
  bool m_dragging = false;
  engine::Vec2 m_gridCoord;

  void FollowPointer(engine::Vec2 pointer);
};

}  // namespace staging
