#pragma once
// The one view of a background grid: holds a copy of the grid, composes the current animation
// frame of every cell into one picture and steps the animation every half second. The sky is
// not drawn here: the canvas's own element carries a plain colour fill (an Image) that shows
// through empty cells; canvasImage lies in front of it.
#include <optional>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Texture.h"

namespace draw {

class TileCanvas : public engine::Component {
 public:
  static constexpr float ANIMATION_PERIOD = 0.5f;

  // The template sets the grid size before the canvas wakes (13 x 13 everywhere).
  TileCanvas(int width = data::GRID_SIZE, int height = data::GRID_SIZE, int tileWidth = data::FRAME_SIZE,
             int tileHeight = data::FRAME_SIZE);

 private:
  engine::Element* m_rect = nullptr;
  std::optional<std::vector<data::Guid>> m_tileData;
  int m_width;
  int m_height;
  int m_tileWidth;
  int m_tileHeight;

 public:
  engine::TexturePtr canvasTexture;
  engine::RawImage* canvasImage = nullptr;  // set by the template

 private:
  int m_animationFrame = 0;

 public:
  int width() const { return m_width; }
  int height() const { return m_height; }
  // The layout rectangle that maps onto the grid.
  engine::Element* rectTransform() const { return m_rect ? m_rect : element(); }
  int animationFrame() const { return m_animationFrame; }
  bool HasTiles() const { return m_tileData.has_value(); }

  // Copies `source`; a shorter array is padded with empty cells. Does not redraw.
  void SetTiles(const std::vector<data::Guid>& source);
  std::vector<data::Guid> GetTiles() const;
  bool IsValidTile(int x, int y) const { return x >= 0 && x < m_width && y >= 0 && y < m_height; }
  // Callers test IsValidTile first; a cell off the grid is ignored (empty). Neither redraws.
  void SetTile(int x, int y, const data::Guid& id);
  data::Guid GetTile(int x, int y) const;

  // Redraws the whole picture from the grid with the current animation step.
  void Apply();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Animate();
  void EnsureGrid();
};

}  // namespace draw
