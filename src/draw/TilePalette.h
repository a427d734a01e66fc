#pragma once
// The tiles of one background as a one-of-many choice: the eraser first, then one swatch per
// tile, newest first. A swatch shows its tile animated; selecting it (or the eraser, which
// stands for the empty GUID) raises OnSelect.
#include <unordered_map>

#include "data/DocumentModel.h"
#include "engine/Component.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Toggle.h"

namespace draw {

class TilePalette : public engine::Component {
 public:
  // Raised when a swatch or the eraser becomes selected, with the palette as sender.
  engine::Event<TilePalette*> OnSelect;

  // What the element template hands in, in field order. The swatch template's root carries a
  // Toggle and an AnimatedTile and has a child image named "Image". The palette's own element
  // carries the ToggleGroup.
  struct Parts {
    engine::Prefab swatchTemplate;
    engine::Toggle* eraser = nullptr;
    engine::Element* grid = nullptr;  // the eraser is its first child
  };
  void Bind(const Parts& parts);

  // The selected tile, or the empty GUID for the eraser.
  const data::Guid& SelectedTile() const { return m_selectedTile; }
  // One swatch per tile of the background's tile set that the asset store holds, in order, so
  // the last one ends up selected.
  void LoadTiles(const data::BackgroundData& bgData);
  // Adds a swatch at `position` in the grid (1: directly after the eraser) and selects it.
  void AddNewSwatch(const data::TilePtr& tile, int position = 1);
  // Removes the tile's swatch, selecting the next one (the one before when it was the last).
  void DeleteSwatch(const data::Guid& tile);
  // Removes every swatch and selects the eraser (a palette shown for another background).
  void Clear();

  engine::Element* Swatch(const data::Guid& tile) const;
  engine::Toggle* Eraser() const { return m_eraser.get(); }
  engine::Element* Grid() const { return m_grid.get(); }

  void Awake() override;  // nothing selected, the eraser in the group and on

 private:
  void Report(const data::Guid& tile);

  engine::Prefab m_swatchTemplate;
  engine::Ref<engine::Toggle> m_eraser;
  engine::Ref<engine::Element> m_grid;
  data::Guid m_selectedTile;
  engine::Ref<engine::ToggleGroup> m_toggleGroup;
  std::unordered_map<data::Guid, engine::Ref<engine::Element>, data::GuidHash> m_swatches;
};

}  // namespace draw
