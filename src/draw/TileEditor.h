#pragma once
// The frames of one tile of a background as a row of cards, with the tile playing large beside
// them. A child adds a frame (up to MAX_TILE_FRAMES; a new frame copies the last one), deletes
// one after confirming (never the only one) and opens any frame in the pixel editor.
//
// A missing tile or background, and a built-in tile, are no document: the error is logged, no
// card and no add-frame card are shown, back only closes and nothing is written. The tile is
// written when a frame is added or deleted (by the asset store), before the pixel editor opens,
// on back and when the app goes away; a write that fails is shown to the child.
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "draw/AnimatedTile.h"
#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Routine.h"
#include "shell/FileIcon.h"
#include "shell/Menu.h"

namespace draw {

class TileEditor : public shell::Menu<TileEditor> {
 public:
  static constexpr const char* TYPE_NAME = "TileEditor";

  // What the element template hands in, in field order. The add-frame card is the last child
  // of frameAnchor, which lays its children out in a row.
  struct Parts {
    engine::Prefab cardTemplate;  // root carries a shell::FileIcon
    engine::Button* addButton = nullptr;
    engine::Element* frameAnchor = nullptr;
    AnimatedTile* previewImage = nullptr;
    engine::Element* blocker = nullptr;  // swallows input while a card is being removed
  };
  void Bind(const Parts& parts);

  // Opens the screen on the tile (saving a tile this screen already shows).
  static void Show(const data::BackgroundPtr& bg, const data::TilePtr& tile);
  void LoadTile(const data::BackgroundPtr& bg, const data::TilePtr& tile);

  // "Frame 1" for frame 0.
  static std::string GetFrameName(int frame);

  void CreateFileIcon(int frameNum);
  void AddNewFrame();
  void DuplicateFrame(int originalFrame);
  void TryDeleteFrame(shell::FileIcon* deletedFile, int frame);
  void DeleteFrame(shell::FileIcon* deletedFile, int deletedFrame);
  void OpenPixelEditor(int frame);
  // False when the tile could not be written (shown to the child by the callers).
  bool Save();
  void OnBackPressed() override;

  // The open tile; none without a document.
  const data::TilePtr& TileData() const { return m_tileData; }
  // The frame cards in frame order (a card being removed included until it is gone).
  std::vector<shell::FileIcon*> Cards() const;
  engine::Element* AddFrameCard() const;
  static constexpr float REMOVAL_TURN = 0.3f, REMOVAL_SHRINK = 0.3f, REMOVAL_CLOSE = 0.8f;

  void OnEnable() override;
  void OnDisable() override { m_away.Reset(); }

 private:
  void BindCard(shell::FileIcon* card, int frameNum);
  // A new frame that copies `source` (none: a blank frame), with its card.
  void AppendFrame(const engine::Texture* source);
  void ShowFirstDeleteButton();
  engine::Routine RemoveCard(engine::Ref<engine::Element> card);

  data::BackgroundPtr m_backgroundData;
  data::TilePtr m_tileData;
  engine::Prefab m_cardTemplate;
  engine::Ref<engine::Button> m_addButton;
  engine::Ref<engine::Element> m_frameAnchor;
  engine::Ref<AnimatedTile> m_previewImage;
  engine::Ref<engine::Element> m_blocker;
  engine::Subscription m_away;  // per showing
};

}  // namespace draw
