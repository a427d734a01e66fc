#pragma once
// The screen on which a child paints a background: a 13 x 13 grid of tiles (a TileCanvas) over
// a sky colour, with the tile brush, fill and pan, undo and redo, clear and zoom. The child
// renames the background, picks its sky in the colour dialog and manages its own tiles: adds
// one (the first tile of a background opens in the painter at once, since nothing can be
// painted without one), opens the selected one in the tile editor, deletes it after confirming. A deleted tile
// is one step of the history: undo brings it back, in its place, while the editor is open.
//
// The background is written at each step a child counts as done: a stroke or a fill, clear,
// undo and redo, a sky chosen, the name confirmed (Return, a tap elsewhere, back or the field
// switched off), a tile added or deleted, before the tile editor opens, on back and when the
// app goes away. Cells whose tile is not in the background's tile set are written empty. A
// write that fails is shown to the child, once per change.
// A missing or built-in background is no document: the error is logged, nothing paints, the
// tile buttons are off, back only closes and nothing is written.
#include <vector>

#include "data/DocumentModel.h"
#include "draw/CanvasInput.h"
#include "draw/CommandStack.h"
#include "draw/DrawingSurface.h"
#include "draw/DrawingToolBG.h"
#include "draw/GridPosition.h"
#include "draw/TileCanvas.h"
#include "draw/TilePalette.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/TextInput.h"
#include "shell/Menu.h"

namespace draw {

class BackgroundEditor : public shell::Menu<BackgroundEditor>,
                         public DrawingSurface<DrawingToolBG>,
                         public ITilePainter {
 public:
  static constexpr const char* TYPE_NAME = "BackgroundEditor";
  enum class Tool { Brush = 0, Fill = 1, Pan = 2 };

  // What the element template hands in, in field order (the drawing surface's parts, zoom
  // buttons included, in `surface`).
  struct Parts {
    engine::Image* sky = nullptr;  // plain colour behind the canvas; holds the sky untinted
    TileCanvas* tilemap = nullptr;
    TilePalette* tilePalette = nullptr;
    SurfaceParts surface;
    engine::Button* undoButton = nullptr;
    engine::Button* redoButton = nullptr;
    engine::TextInput* titleText = nullptr;
    engine::Button* skyButton = nullptr;  // its face shows the sky
    engine::Button* addTileButton = nullptr;
    engine::Button* editTileButton = nullptr;
    engine::Button* deleteTileButton = nullptr;
  };
  void Bind(const Parts& parts);

  // Opens the screen on the background (saving one this screen already shows).
  static void Show(const data::Guid& id);
  void LoadTilemap(const data::Guid& id);
  // False when the background could not be written (the caller shows it).
  bool Save();

  // Stores the id in the cell and redraws, when the cell lies on the grid (the tile brush).
  void SetTile(int px, int py, const data::Guid& tileID) override;
  void SetColor(const data::Guid& color) { m_brushColor = color; }

  // Bound to the controls (with SetTool, ZoomIn and ZoomOut of the drawing surface).
  void Undo();
  void Redo();
  void Clear();
  void ConfirmName();
  void ToggleSkyColorSelect();
  void AddNewTile();
  void EditTile();
  void TryDeleteTile();
  // Deletes the selected tile as one step of the history.
  void DeleteTile();
  void OnBackPressed() override;

  TileCanvas* TileMap() const { return m_tilemap.get(); }
  const CommandStack& GetHistory() const { return m_commandStack; }
  TilePalette* Palette() const { return m_tilePalette.get(); }
  engine::Color32 SkyColor() const;

  // What the tile tools use.
  data::Guid GetBrushColor() const override { return m_brushColor; }
  GridPosition GetTileAtMouse() const override;
  TileCanvas* GetCanvas() const override { return m_tilemap.get(); }
  CommandStack& GetCommandStack() override { return m_commandStack; }

  void Awake() override;   // the tools, once
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void ShowSky(engine::Color32 sky);
  void EnableTileButtons();
  // The grid as it is stored: cells whose tile left the tile set are empty.
  std::vector<data::Guid> StoredCells() const;
  void StepFinished() override { SaveIfChanged(); }
  // Saves when the grid or the sky differ from what was last written; run after each finished
  // step (see FollowHistory), each sky chosen and the load. A step that changes neither (a
  // fill on its own tile, an undone stroke over a deleted tile) writes nothing.
  void SaveIfChanged();

  class DeleteTileCommand;

  engine::Ref<engine::Image> m_sky;
  engine::Ref<TileCanvas> m_tilemap;
  data::Guid m_brushColor;
  engine::Ref<TilePalette> m_tilePalette;
  CommandStack m_commandStack;
  engine::Ref<engine::Button> m_undoButton;
  engine::Ref<engine::Button> m_redoButton;
  engine::Ref<engine::TextInput> m_titleText;
  engine::Ref<engine::Button> m_skyButton;
  engine::Ref<engine::Button> m_addTileButton;
  engine::Ref<engine::Button> m_editTileButton;
  engine::Ref<engine::Button> m_deleteTileButton;
  data::BackgroundPtr m_background;

  engine::Subscription m_paletteSelect;
  engine::Subscription m_skySelect;  // the colour dialog's palette, one per opening
  engine::Subscription m_away;       // per showing
};

}  // namespace draw
