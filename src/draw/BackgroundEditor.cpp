#include "draw/BackgroundEditor.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

#include "data/DataManager.h"
#include "draw/PixelEditor.h"
#include "draw/TileEditor.h"
#include "draw/TileEdits.h"
#include "engine/App.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "shell/ColorSelectMenu.h"
#include "shell/ConfirmMenu.h"

namespace draw {

using data::Guid;
using engine::Log::Error;

// A tile taken out of the background: its swatch goes, its cells empty, the background is
// written without it and then its files go. The step keeps the tile and its pictures, so undo
// writes them again and puts all back; once the editor is closed the tile is gone for good.
class BackgroundEditor::DeleteTileCommand : public ICommand {
 public:
  DeleteTileCommand(BackgroundEditor* editor, data::TilePtr tile) : m_editor(editor), m_tile(std::move(tile)) {
    for (const std::string& frame : m_tile->frames) m_pictures.push_back(data::DataManager::Instance->GetTexture(frame));
  }

  void Execute() override {
    BackgroundEditor* editor = m_editor.get();
    data::DataManager* store = data::DataManager::Instance;
    if (!editor || !editor->m_background || !editor->m_tilemap || !store) return;
    const Guid id = m_tile->guid;
    if (TilePalette* palette = editor->m_tilePalette.get()) palette->DeleteSwatch(id);  // selects a neighbour
    TileCanvas* canvas = editor->m_tilemap.get();
    m_cells = canvas->GetTiles();
    std::vector<Guid> cells = m_cells;
    std::replace(cells.begin(), cells.end(), id, Guid::Empty());
    canvas->SetTiles(cells);
    canvas->Apply();
    std::vector<Guid>& tileset = editor->m_background->tileset;
    m_index = size_t(std::find(tileset.begin(), tileset.end(), id) - tileset.begin());
    tileset.erase(std::remove(tileset.begin(), tileset.end(), id), tileset.end());
    // The background without the tile is written before the tile's files go, so the files never
    // hold a background naming a tile that is gone; when that write fails the files stay.
    const bool saved = editor->Save();
    if (saved) store->DeleteTile(*m_tile);
    PixelEditor::ShowIfSaveFailed(saved);
  }

  void Undo() override {
    BackgroundEditor* editor = m_editor.get();
    data::DataManager* store = data::DataManager::Instance;
    if (!editor || !editor->m_background || !editor->m_tilemap || !store) return;
    // The tile's files first, then the background naming it.
    const bool stored = store->RestoreTile(m_tile, m_pictures);
    std::vector<Guid>& tileset = editor->m_background->tileset;
    m_index = std::min(m_index, tileset.size());
    tileset.insert(tileset.begin() + std::ptrdiff_t(m_index), m_tile->guid);
    editor->m_tilemap->SetTiles(m_cells);
    editor->m_tilemap->Apply();
    // Swatches run from the newest tile to the oldest, after the eraser.
    if (TilePalette* palette = editor->m_tilePalette.get()) palette->AddNewSwatch(m_tile, int(tileset.size() - m_index));
    PixelEditor::ShowIfSaveFailed(stored && editor->Save());
  }

  void Redo() override { Execute(); }

 private:
  engine::Ref<BackgroundEditor> m_editor;
  data::TilePtr m_tile;
  std::vector<engine::TexturePtr> m_pictures;  // by frame
  std::vector<Guid> m_cells;                   // the grid before
  size_t m_index = 0;                          // in the tile set
};

// Has to run before Awake, which subscribes to the palette only if it is already bound. A part may
// be null: the methods check each one before using it.
void BackgroundEditor::Bind(const Parts& parts) {
  m_sky = parts.sky;
  m_tilemap = parts.tilemap;
  m_tilePalette = parts.tilePalette;
  BindSurface(parts.surface);
  m_undoButton = parts.undoButton;
  m_redoButton = parts.redoButton;
  m_titleText = parts.titleText;
  m_skyButton = parts.skyButton;
  m_addTileButton = parts.addTileButton;
  m_editTileButton = parts.editTileButton;
  m_deleteTileButton = parts.deleteTileButton;
}

void BackgroundEditor::Awake() {
  AddTool(int(Tool::Brush), std::make_unique<BrushToolBG>(this));
  AddTool(int(Tool::Fill), std::make_unique<FillToolBG>(this));
  AddTool(int(Tool::Pan), std::make_unique<PanToolBG>(this));
  WireInput();
  FollowHistory(m_commandStack);
  // Without a document nothing paints; LoadTilemap switches the tools on.
  SetToolsEnabled(false);
  if (TilePalette* palette = m_tilePalette.get()) {
    m_brushColor = palette->SelectedTile();
    m_paletteSelect = palette->OnSelect.Subscribe([this](TilePalette* p) {
      m_brushColor = p->SelectedTile();
      EnableTileButtons();
    });
  }
}

void BackgroundEditor::OnEnable() {
  m_away = engine::App::GoingAway().Subscribe([this] { PixelEditor::ShowIfSaveFailed(Save()); });
}

void BackgroundEditor::OnDisable() {
  m_away.Reset();
  // Switched off with the name still being typed (the tile editor opening): it is kept.
  if (engine::TextInput* field = m_titleText.get(); field && field->isFocused()) field->DeactivateInputField();
}

void BackgroundEditor::Show(const Guid& id) {
  Open();
  // Open comes first, and Instance is tested after it because it can still be null.
  if (Instance) Instance->LoadTilemap(id);
}

void BackgroundEditor::LoadTilemap(const Guid& id) {
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  // Shown again while open: what it shows is written, and the new background starts afresh.
  if (m_background) {
    PixelEditor::ShowIfSaveFailed(Save());
    m_commandStack.Clear();
    if (TilePalette* palette = m_tilePalette.get()) palette->Clear();
  }

  m_background = store->GetBackground(id);
  if (m_background && store->IsBackgroundPremade(m_background->guid)) {
    // Built-in backgrounds are the app's own: painting them would be lost at the next start.
    Error("Built-in background " + id.ToString() + " cannot be edited");
    m_background = nullptr;
  } else if (!m_background) {
    Error("No background to edit: " + id.ToString());
  }
  TileCanvas* canvas = m_tilemap.get();
  SetToolsEnabled(m_background != nullptr);
  for (engine::Selectable* control : std::initializer_list<engine::Selectable*>{
           m_titleText.get(), m_skyButton.get(), m_undoButton.get(), m_redoButton.get()})
    if (control) control->SetInteractable(m_background != nullptr);
  if (engine::Button* add = m_addTileButton.get()) add->element()->SetActive(m_background != nullptr);
  if (!m_background) {
    if (canvas) {
      canvas->SetTiles(std::vector<Guid>(data::GRID_CELLS));
      canvas->Apply();
    }
    EnableTileButtons();
    return;
  }

  ShowSky(m_background->skyColor);
  if (engine::TextInput* field = m_titleText.get()) field->SetTextWithoutNotify(m_background->name);
  if (m_background->drawnTiles.size() < size_t(data::GRID_CELLS))
    m_background->drawnTiles = std::vector<Guid>(data::GRID_CELLS);
  if (canvas) canvas->SetTiles(m_background->drawnTiles);
  EnableTileButtons();
  if (canvas) canvas->Apply();
  if (TilePalette* palette = m_tilePalette.get()) palette->LoadTiles(*m_background);
  SaveIfChanged();  // a stored grid naming tiles outside its set is written clean at once
}

// The image's colour is the working sky colour: SkyColor reads it back, and the document receives
// it only in Save. Choosing a colour therefore needs no write of its own, as SaveIfChanged sees
// the difference.
void BackgroundEditor::ShowSky(engine::Color32 sky) {
  if (engine::Image* fill = m_sky.get()) fill->color = sky;
  if (engine::Button* button = m_skyButton.get()) button->SetBaseColor(sky);
}

engine::Color32 BackgroundEditor::SkyColor() const {
  engine::Image* fill = m_sky.get();
  return fill ? fill->color : engine::Color32::White();
}

void BackgroundEditor::EnableTileButtons() {
  const bool tile = m_background && !m_brushColor.IsEmpty();
  if (engine::Button* edit = m_editTileButton.get()) edit->SetInteractable(tile);
  if (engine::Button* remove = m_deleteTileButton.get()) remove->SetInteractable(tile);
}

GridPosition BackgroundEditor::GetTileAtMouse() const {
  TileCanvas* canvas = m_tilemap.get();
  if (!canvas || !engine::Engine::Exists()) return {-1, -1};
  return GetTile(canvas->rectTransform(), engine::Engine::Instance().input().pointerPosition(),
                 {float(canvas->width()), float(canvas->height())});
}

// Changes the canvas only. It records nothing in the command stack, and the document gets the cell
// at the next save.
void BackgroundEditor::SetTile(int px, int py, const Guid& tileID) {
  TileCanvas* canvas = m_tilemap.get();
  if (!canvas || !canvas->IsValidTile(px, py)) return;
  canvas->SetTile(px, py, tileID);
  canvas->Apply();
}

void BackgroundEditor::Update(float) {
  if (engine::Button* redo = m_redoButton.get()) redo->SetInteractable(m_background && m_commandStack.CanRedo());
  if (engine::Button* undo = m_undoButton.get()) undo->SetInteractable(m_background && m_commandStack.CanUndo());
  ActOnHeldPointer();
}

// The cells as they are to be written: at least GRID_CELLS of them, with ids missing from the
// tileset emptied. With tileset {A}, cells A, B, empty become A, empty, empty. The canvas keeps B,
// and because SaveIfChanged compares this filtered copy, a stray B alone does not cause a save.
std::vector<Guid> BackgroundEditor::StoredCells() const {
  TileCanvas* canvas = m_tilemap.get();
  std::vector<Guid> cells = canvas ? canvas->GetTiles() : std::vector<Guid>{};
  if (cells.size() < size_t(data::GRID_CELLS)) cells.resize(size_t(data::GRID_CELLS));
  if (m_background) {
    const std::vector<Guid>& tileset = m_background->tileset;
    for (Guid& cell : cells)
      if (!cell.IsEmpty() && std::find(tileset.begin(), tileset.end(), cell) == tileset.end()) cell = Guid::Empty();
  }
  return cells;
}

void BackgroundEditor::SaveIfChanged() {
  if (!m_background) return;
  if (m_background->skyColor != SkyColor() || m_background->drawnTiles != StoredCells()) PixelEditor::ShowIfSaveFailed(Save());
}

bool BackgroundEditor::Save() {
  data::DataManager* store = data::DataManager::Instance;
  // Having nothing to write counts as success, so callers show no failure message.
  if (!store || !m_background) return true;
  // Typing is ended before the write, so that a name ConfirmName takes over at this point is
  // already in the document.
  if (engine::TextInput* field = m_titleText.get(); field && field->isFocused()) field->DeactivateInputField();
  if (TileCanvas* canvas = m_tilemap.get()) canvas->Apply();
  m_background->drawnTiles = StoredCells();
  m_background->skyColor = SkyColor();
  return store->SaveBackground(*m_background);
}

void BackgroundEditor::Undo() {
  // Nothing is saved here; the next Update with the pointer up finds the changed cells and writes
  // them.
  if (m_background) m_commandStack.Undo();
}

void BackgroundEditor::Redo() {
  if (m_background) m_commandStack.Redo();
}

void BackgroundEditor::Clear() {
  if (!m_background || !m_tilemap) return;
  m_commandStack.Execute(std::make_unique<ClearTilesCommand>(m_tilemap.get(), Guid::Empty()));
}

void BackgroundEditor::ConfirmName() {
  data::DataManager* store = data::DataManager::Instance;
  engine::TextInput* field = m_titleText.get();
  if (!store || !m_background || !field) return;
  const std::string& text = field->text();
  // An emptied field keeps the name the background had: a card needs one.
  if (text.find_first_not_of(" \t") == std::string::npos) {
    field->SetTextWithoutNotify(m_background->name);
    return;
  }
  if (text == m_background->name) return;
  m_background->name = text;
  PixelEditor::ShowIfSaveFailed(store->SaveBackground(*m_background));
}

void BackgroundEditor::ToggleSkyColorSelect() {
  if (!m_background) return;
  shell::ColorSelectMenu::Show();
  shell::ColorSelectMenu* menu = shell::ColorSelectMenu::Instance;
  shell::ColorPalette* palette = menu ? menu->Palette() : nullptr;
  if (!palette) return;
  palette->SelectColorWithoutNotify(SkyColor());
  m_skySelect = palette->OnSelect.Subscribe([this](shell::ColorPalette* p) {
    ShowSky(p->SelectedColor());
    SaveIfChanged();
  });
}

void BackgroundEditor::AddNewTile() {
  data::DataManager* store = data::DataManager::Instance;
  if (!store || !m_background) return;
  const bool first = m_background->tileset.empty();
  data::TilePtr tile = store->CreateNewTile();  // one transparent frame, saved
  m_background->tileset.push_back(tile->guid);
  const bool saved = Save();
  const bool tileSaved = store->SaveTile(tile);
  PixelEditor::ShowIfSaveFailed(tileSaved && saved);
  if (TilePalette* palette = m_tilePalette.get()) palette->AddNewSwatch(tile);
  // A background without tiles cannot be painted: its first tile goes straight to the painter,
  // and back from there lands here with that tile in hand.
  if (first && saved && tileSaved) PixelEditor::Show(m_background, tile, 0);
}

void BackgroundEditor::EditTile() {
  data::DataManager* store = data::DataManager::Instance;
  TilePalette* palette = m_tilePalette.get();
  if (!store || !m_background || !palette || palette->SelectedTile().IsEmpty()) return;
  auto it = store->tileTable.find(palette->SelectedTile());
  if (it == store->tileTable.end()) return;
  if (!Save()) {
    PixelEditor::ShowIfSaveFailed(false);
    return;
  }
  TileEditor::Show(m_background, it->second);
}

void BackgroundEditor::TryDeleteTile() {
  if (!m_background || !m_tilePalette || m_tilePalette->SelectedTile().IsEmpty()) return;
  engine::Ref<BackgroundEditor> self = this;
  // The tile as its palette button shows it: its first frame.
  std::vector<shell::DialogPicture> pictures;
  if (const data::DataManager* store = data::DataManager::Instance) {
    auto tile = store->tileTable.find(m_tilePalette->SelectedTile());
    if (tile != store->tileTable.end() && !tile->second->frames.empty())
      pictures.push_back({store->GetTexture(tile->second->frames[0]), ""});
  }
  shell::ConfirmMenu::Show("Are you sure you want to delete this tile?", "Yes", "Cancel", [self] {
    if (self) self->DeleteTile();
  }, pictures);
}

void BackgroundEditor::DeleteTile() {
  data::DataManager* store = data::DataManager::Instance;
  TilePalette* palette = m_tilePalette.get();
  if (!store || !m_background || !palette) return;
  auto it = store->tileTable.find(palette->SelectedTile());
  if (it == store->tileTable.end()) return;
  m_commandStack.Execute(std::make_unique<DeleteTileCommand>(this, it->second));
}

void BackgroundEditor::OnBackPressed() {
  const bool saved = Save();
  Close();
  PixelEditor::ShowIfSaveFailed(saved);
}

}  // namespace draw
