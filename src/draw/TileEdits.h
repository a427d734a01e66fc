#pragma once
// The three undoable edits of a tile grid (a TileCanvas): a tile brush stroke, a flood fill
// with one tile and a clear. Each owns what it needs to reverse itself and ends every step with
// one redraw of the canvas. An edit whose canvas is gone does nothing.
#include <vector>

#include "data/DocumentModel.h"
#include "draw/CommandStack.h"
#include "draw/GridSnapshot.h"
#include "draw/TileCanvas.h"
#include "engine/Object.h"

namespace draw {

// One cell a tile brush stroke changed; the fields keep the colour names of the picture
// stroke although they hold tile ids.
struct TileStrokeData {
  int x = 0;
  int y = 0;
  data::Guid prevColor;
  data::Guid newColor;
  bool operator==(const TileStrokeData&) const = default;
};

class DrawTileCommand : public ICommand {
 public:
  DrawTileCommand(TileCanvas* canvas, std::vector<TileStrokeData> stroke);
  void Execute() override;
  void Undo() override;
  void Redo() override { Execute(); }

  const std::vector<TileStrokeData>& Stroke() const { return m_stroke; }

 private:
  std::vector<TileStrokeData> m_stroke;
  engine::Ref<TileCanvas> m_texture;
};

class FillTilesCommand : public ICommand {
 public:
  FillTilesCommand(TileCanvas* canvas, data::Guid fillColor, int startTileX, int startTileY);
  void Execute() override;
  void Undo() override;
  void Redo() override;

  // The 4-connected flood fill on cells, recorded nowhere; one redraw when a cell changed.
  static void Fill(TileCanvas& canvas, const data::Guid& fillColor, int startTileX, int startTileY);

 private:
  engine::Ref<TileCanvas> m_myTexture;
  data::Guid m_fillColor;
  int m_startTileX;
  int m_startTileY;
  GridSnapshot<data::Guid> m_prevTiles;
};

class ClearTilesCommand : public ICommand {
 public:
  ClearTilesCommand(TileCanvas* canvas, data::Guid clearColor);
  void Execute() override;
  void Undo() override;
  void Redo() override;

  // Every cell to `clearColor`, then one redraw.
  static void Clear(TileCanvas& canvas, const data::Guid& clearColor);

 private:
  engine::Ref<TileCanvas> m_myTexture;
  data::Guid m_clearColor;
  GridSnapshot<data::Guid> m_prevColors;
};

}  // namespace draw
