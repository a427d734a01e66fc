/*
 * Builds the swatches of a background's tiles and tracks which one is chosen. Toggles in one group
 * report through their listeners to Report, which stores the id and raises OnSelect. Code that
 * changes the selection therefore switches a toggle on and does not write m_selectedTile itself,
 * apart from the starting value in Awake.
 */
#include "draw/TilePalette.h"

#include <algorithm>

#include "data/DataManager.h"
#include "draw/AnimatedTile.h"
#include "engine/Image.h"

namespace draw {

void TilePalette::Bind(const Parts& parts) {
  m_swatchTemplate = parts.swatchTemplate;
  m_eraser = parts.eraser;
  m_grid = parts.grid;
}

void TilePalette::Awake() {
  m_selectedTile = data::Guid::Empty();
  m_toggleGroup = element()->GetComponent<engine::ToggleGroup>();
  if (engine::Toggle* eraser = m_eraser.get()) {
    eraser->SetGroup(m_toggleGroup.get());
    eraser->onValueChanged.AddListener([this](bool on) {
      if (on) Report(data::Guid::Empty());
    });
    // Comes after the listener is attached, so switching on can reach Report.
    eraser->SetIsOn(true);
  }
}

void TilePalette::Report(const data::Guid& tile) {
  // Stored before the event, so listeners can read SelectedTile.
  m_selectedTile = tile;
  OnSelect.Invoke(this);
}

void TilePalette::LoadTiles(const data::BackgroundData& bgData) {
  const data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  // Each swatch goes in at position 1, so a tile set A, B, C reads eraser, C, B, A and C ends up
  // selected.
  for (const data::Guid& id : bgData.tileset) {
    auto it = store->tileTable.find(id);
    if (it != store->tileTable.end() && it->second) AddNewSwatch(it->second);
  }
}

void TilePalette::AddNewSwatch(const data::TilePtr& tile, int position) {
  engine::Element* grid = m_grid.get();
  if (!tile || !grid || !m_swatchTemplate) return;
  engine::Element* swatch = m_swatchTemplate.Instantiate(grid);
  // Positions below 1 are raised to 1, which keeps the eraser first.
  swatch->SetSiblingIndex(std::max(position, 1));

  const data::DataManager* store = data::DataManager::Instance;
  if (engine::Element* image = swatch->Find("Image"))
    if (auto* picture = image->GetComponent<engine::Image>()) {
      engine::TexturePtr first = store && !tile->frames.empty() ? store->GetTexture(tile->frames[0]) : nullptr;
      picture->texture = first ? first : engine::EmptyPicture();
    }
  if (auto* animated = swatch->GetComponent<AnimatedTile>()) {
    animated->tileData = tile;
    animated->Apply();
  }

  auto* toggle = swatch->GetComponent<engine::Toggle>();
  if (!toggle) return;
  toggle->SetGroup(m_toggleGroup.get());
  const data::Guid id = tile->guid;
  toggle->onValueChanged.AddListener([this, id](bool on) {
    if (on) Report(id);
  });
  // Joining the group and adding the listener come first, so the former choice can go off and this
  // id is reported.
  toggle->SetIsOn(true);
  m_swatches[id] = swatch;
}

void TilePalette::DeleteSwatch(const data::Guid& tile) {
  auto it = m_swatches.find(tile);
  if (it == m_swatches.end()) return;
  // The pointer is read before erase invalidates the iterator.
  engine::Element* swatch = it->second.get();
  m_swatches.erase(it);
  engine::Element* grid = m_grid.get();
  if (!swatch || !grid) return;

  // The neighbour to select: the next swatch, or the one before when this is the last. Swatches
  // already on their way out (destroyed this frame) are passed over.
  const auto& children = grid->children();
  const int i = swatch->GetSiblingIndex();
  auto live = [&](int k) { return k >= 0 && k < int(children.size()) && !children[size_t(k)]->IsDestroying(); };
  int next = i + 1;
  while (next < int(children.size()) && !live(next)) ++next;
  // With the eraser at 0 and swatches at 1 to 3, deleting 2 selects 3, deleting 3 selects 2, and
  // deleting a lone swatch selects the eraser.
  if (next >= int(children.size())) {
    next = i - 1;
    while (next >= 0 && !live(next)) --next;
  }
  if (next >= 0)
    if (auto* toggle = children[size_t(next)]->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
  swatch->Destroy();
}

void TilePalette::Clear() {
  for (auto& [id, swatch] : m_swatches)
    if (swatch) swatch->Destroy();
  m_swatches.clear();
  if (engine::Toggle* eraser = m_eraser.get()) eraser->SetIsOn(true);
}

// Null for a tile without a swatch.
engine::Element* TilePalette::Swatch(const data::Guid& tile) const {
  auto it = m_swatches.find(tile);
  return it == m_swatches.end() ? nullptr : it->second.get();
}

}  // namespace draw
