#include "draw/TileCanvas.h"

#include <algorithm>

#include "data/DataManager.h"

namespace draw {

TileCanvas::TileCanvas(int width, int height, int tileWidth, int tileHeight)
    : m_width(std::max(1, width)),
      m_height(std::max(1, height)),
      m_tileWidth(std::max(1, tileWidth)),
      m_tileHeight(std::max(1, tileHeight)) {
  canvasTexture = engine::Texture::Create(m_width * m_tileWidth, m_height * m_tileHeight, engine::Color32::Clear());
}

void TileCanvas::Awake() {
  m_rect = element();
  if (canvasImage) canvasImage->texture = canvasTexture;
}

void TileCanvas::OnEnable() {
  Apply();
  StopAllRoutines();
  StartRoutine(Animate());
}

void TileCanvas::OnDisable() {
  // Routines outlive a disabled component (only a deactivated element stops them): stop the
  // cycle here, or it would run on while disabled and twice over once enabled again.
  StopAllRoutines();
  m_animationFrame = 0;
}

engine::Routine TileCanvas::Animate() {
  for (;;) {
    co_await engine::Seconds(ANIMATION_PERIOD);
    ++m_animationFrame;
    Apply();
  }
}

void TileCanvas::SetTiles(const std::vector<data::Guid>& source) {
  std::vector<data::Guid> copy(source.begin(), source.end());
  copy.resize(std::max(copy.size(), size_t(m_width) * size_t(m_height)));
  m_tileData = std::move(copy);
}

std::vector<data::Guid> TileCanvas::GetTiles() const {
  if (!m_tileData) return {};
  return *m_tileData;
}

void TileCanvas::EnsureGrid() {
  if (!m_tileData) m_tileData = std::vector<data::Guid>(size_t(m_width) * size_t(m_height));
}

void TileCanvas::SetTile(int x, int y, const data::Guid& id) {
  // A cell off the grid would land in another row, or outside the array.
  if (!IsValidTile(x, y)) return;
  EnsureGrid();
  (*m_tileData)[size_t(x + y * m_width)] = id;
}

data::Guid TileCanvas::GetTile(int x, int y) const {
  if (!m_tileData || !IsValidTile(x, y)) return data::Guid::Empty();
  return (*m_tileData)[size_t(x + y * m_width)];
}

void TileCanvas::Apply() {
  if (!m_tileData) return;
  engine::Texture& target = *canvasTexture;
  auto& dst = target.Pixels();
  std::fill(dst.begin(), dst.end(), engine::Color32::Clear());
  const data::DataManager* store = data::DataManager::Instance;
  const int targetW = target.width();
  const int targetH = target.height();

  if (store) {
    for (int y = 0; y < m_height; ++y) {
      for (int x = 0; x < m_width; ++x) {
        const data::Guid& id = (*m_tileData)[size_t(x + y * m_width)];
        if (id.IsEmpty()) continue;
        auto it = store->tileTable.find(id);
        if (it == store->tileTable.end() || !it->second) continue;
        const data::TileData& tile = *it->second;
        if (tile.frames.empty()) continue;
        const std::string& frameName = tile.frames[size_t(m_animationFrame) % tile.frames.size()];
        engine::TexturePtr image = store->GetTexture(frameName);
        if (!image) continue;
        // The image's top-left corner goes to the cell's top-left corner, upright. In the
        // texture's bottom-up rows, the image's top row lands on the cell's top row.
        const int w = image->width(), h = image->height();
        const int left = x * m_tileWidth;
        const int top = (y + 1) * m_tileHeight - 1;  // cell's top row, counted from the bottom
        const auto& src = image->Pixels();
        for (int row = 0; row < h; ++row) {
          const int ty = top - (h - 1 - row);
          if (ty < 0 || ty >= targetH) continue;
          const int x0 = std::max(0, -left);
          const int x1 = std::min(w, targetW - left);
          if (x1 <= x0) continue;
          std::copy(src.begin() + (size_t(row) * w + x0), src.begin() + (size_t(row) * w + x1),
                    dst.begin() + (size_t(ty) * targetW + left + x0));
        }
      }
    }
  }
  target.Apply();
}

}  // namespace draw
