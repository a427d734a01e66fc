/*
 * Applies tile edits to a canvas and takes them back. A stroke stores old and new ids per cell,
 * while fill and clear keep a snapshot of the whole grid from before their first run. Execute must
 * therefore come before Undo, and Redo repeats the edit without a new snapshot.
 */
#include "draw/TileEdits.h"

#include <utility>

#include "draw/FloodFill.h"

namespace draw {

using data::Guid;

namespace {
// Gives the canvas a kept grid back and redraws it.
void Restore(TileCanvas& canvas, const GridSnapshot<Guid>& grid) {
  // A canvas that had no grid yet gives an empty snapshot; SetTiles pads it to full size with
  // empty cells.
  canvas.SetTiles(grid.Values());
  canvas.Apply();
}
}  // namespace

DrawTileCommand::DrawTileCommand(TileCanvas* canvas, std::vector<TileStrokeData> stroke)
    : m_stroke(std::move(stroke)), m_texture(canvas) {
  m_stroke.shrink_to_fit();  // kept for the whole history: no room to grow
}

void DrawTileCommand::Execute() {
  TileCanvas* canvas = m_texture.get();
  if (!canvas) return;
  for (const TileStrokeData& s : m_stroke)
    if (canvas->IsValidTile(s.x, s.y)) canvas->SetTile(s.x, s.y, s.newColor);
  canvas->Apply();
}

void DrawTileCommand::Undo() {
  TileCanvas* canvas = m_texture.get();
  if (!canvas) return;
  // Entries are restored front to back, so this relies on a cell appearing only once in the
  // stroke.
  for (const TileStrokeData& s : m_stroke)
    if (canvas->IsValidTile(s.x, s.y)) canvas->SetTile(s.x, s.y, s.prevColor);
  canvas->Apply();
}

FillTilesCommand::FillTilesCommand(TileCanvas* canvas, Guid id, int x, int y)
    : m_myTexture(canvas), m_fillColor(id), m_startTileX(x), m_startTileY(y) {}

// A start cell off the grid changes nothing.
void FillTilesCommand::Fill(TileCanvas& canvas, const Guid& fillColor, int startTileX, int startTileY) {
  if (!canvas.IsValidTile(startTileX, startTileY)) return;
  const bool changed = FloodFill(
      canvas.width(), canvas.height(), startTileX, startTileY, fillColor,
      [&](int x, int y) { return canvas.GetTile(x, y); }, [&](int x, int y, const Guid& id) { canvas.SetTile(x, y, id); });
  if (changed) canvas.Apply();
}

void FillTilesCommand::Execute() {
  TileCanvas* canvas = m_myTexture.get();
  if (!canvas) return;
  // Taken before filling, even if the fill then changes no cell.
  m_prevTiles = GridSnapshot<Guid>(canvas->GetTiles());
  Fill(*canvas, m_fillColor, m_startTileX, m_startTileY);
}

void FillTilesCommand::Undo() {
  if (TileCanvas* canvas = m_myTexture.get()) Restore(*canvas, m_prevTiles);
}

// Undo has put the old grid back, so m_prevTiles still fits.
void FillTilesCommand::Redo() {
  if (TileCanvas* canvas = m_myTexture.get()) Fill(*canvas, m_fillColor, m_startTileX, m_startTileY);
}

ClearTilesCommand::ClearTilesCommand(TileCanvas* canvas, Guid id) : m_myTexture(canvas), m_clearColor(id) {}

void ClearTilesCommand::Clear(TileCanvas& canvas, const Guid& clearColor) {
  canvas.SetTiles(std::vector<Guid>(size_t(canvas.width()) * size_t(canvas.height()), clearColor));
  canvas.Apply();
}

void ClearTilesCommand::Execute() {
  TileCanvas* canvas = m_myTexture.get();
  if (!canvas) return;
  // The old grid must be copied before Clear overwrites each cell.
  m_prevColors = GridSnapshot<Guid>(canvas->GetTiles());
  Clear(*canvas, m_clearColor);
}

void ClearTilesCommand::Undo() {
  if (TileCanvas* canvas = m_myTexture.get()) Restore(*canvas, m_prevColors);
}

void ClearTilesCommand::Redo() {
  if (TileCanvas* canvas = m_myTexture.get()) Clear(*canvas, m_clearColor);
}

}  // namespace draw
