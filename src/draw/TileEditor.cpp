/*
 * Shows one tile's frames as a row of cards and keeps that row, the tile's frame list and the
 * preview in step. LoadTile accepts or rejects a tile; m_tileData is null after a rejection, and
 * the editing methods then do nothing. Frame numbers are baked into each card's handlers, so card
 * order must match frame order and a deletion has to rebind the cards. Adding goes through
 * AppendFrame and CreateFileIcon. Deleting goes from TryDeleteFrame through a confirmation to
 * DeleteFrame, which changes the data at once and leaves the card's departure to the RemoveCard
 * routine.
 */
#include "draw/TileEditor.h"

#include <algorithm>

#include "data/DataManager.h"
#include "draw/PixelEditor.h"
#include "engine/App.h"
#include "engine/Graphic.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "shell/ConfirmMenu.h"

namespace draw {

using engine::Log::Error;
using engine::Log::Info;
using engine::Log::Warning;

void TileEditor::Bind(const Parts& parts) {
  m_cardTemplate = parts.cardTemplate;
  m_addButton = parts.addButton;
  m_frameAnchor = parts.frameAnchor;
  m_previewImage = parts.previewImage;
  m_blocker = parts.blocker;
}

// Open has to run first, because Instance is looked up right after it.
void TileEditor::Show(const data::BackgroundPtr& bg, const data::TilePtr& tile) {
  Open();
  if (Instance) Instance->LoadTile(bg, tile);
}

// The subscription lasts from enable to disable, so a hidden editor does not save when the app
// goes away.
void TileEditor::OnEnable() {
  m_away = engine::App::GoingAway().Subscribe([this] { PixelEditor::ShowIfSaveFailed(Save()); });
}

std::string TileEditor::GetFrameName(int frame) { return "Frame " + std::to_string(frame + 1); }

std::vector<shell::FileIcon*> TileEditor::Cards() const {
  std::vector<shell::FileIcon*> cards;
  engine::Element* anchor = m_frameAnchor.get();
  if (!anchor) return cards;
  // Stops before the last child, the add-frame card; an anchor with no children yields an empty
  // list. Destroyed cards can still be children for a while and are skipped, so list positions
  // count live cards.
  for (int i = 0; i + 1 < anchor->childCount(); ++i) {
    engine::Element* child = anchor->GetChild(i);
    if (child->IsDestroying()) continue;
    if (auto* card = child->GetComponent<shell::FileIcon>()) cards.push_back(card);
  }
  return cards;
}

engine::Element* TileEditor::AddFrameCard() const {
  engine::Element* anchor = m_frameAnchor.get();
  return anchor && anchor->childCount() > 0 ? anchor->GetChild(anchor->childCount() - 1) : nullptr;
}

void TileEditor::LoadTile(const data::BackgroundPtr& bg, const data::TilePtr& tile) {
  // Shown again while open: what it shows is written, and the new tile gets fresh cards.
  if (m_tileData) PixelEditor::ShowIfSaveFailed(Save());
  for (shell::FileIcon* card : Cards()) card->element()->Destroy();

  const data::DataManager* store = data::DataManager::Instance;
  // Both are cleared before the checks, so a rejected request cannot leave the previous tile open
  // for editing.
  m_backgroundData = nullptr;
  m_tileData = nullptr;
  if (!tile) {
    Error("Tile cannot be null");
  } else if (!bg) {
    Error("Background cannot be null");
  } else if (store && (store->IsTilePremade(tile->guid) || store->IsBackgroundPremade(bg->guid))) {
    // Built-in tiles are the app's own: painting them would be lost at the next start.
    Error("Built-in tile " + tile->guid.ToString() + " cannot be edited");
  } else {
    m_backgroundData = bg;
    m_tileData = tile;
  }

  // Runs for a rejected tile too: the preview then gets a null tile and the empty picture, not the
  // last tile's image.
  if (AnimatedTile* preview = m_previewImage.get()) {
    preview->tileData = m_tileData;
    if (preview->targetImage) preview->targetImage->texture = engine::EmptyPicture();
    preview->Apply();
  }
  // Must come before the cards are made, since CreateFileIcon may hide the add-frame card again.
  if (engine::Element* add = AddFrameCard()) add->SetActive(m_tileData != nullptr);
  if (!m_tileData) return;
  // A damaged tile without frames shows no card; adding one gives it a blank frame.
  if (m_tileData->frames.empty()) Error("Tile " + m_tileData->guid.ToString() + " has no frames");
  // Ascending order matters: each new card goes in just before the add-frame card, so the row ends
  // up in frame order.
  for (int i = 0; i < int(m_tileData->frames.size()); ++i) CreateFileIcon(i);
}

// The handlers capture frameNum by value, so a card whose frame moves must be bound again. The
// delete handler holds the card through a Ref and not a raw pointer, because it runs long after
// this call.
void TileEditor::BindCard(shell::FileIcon* card, int frameNum) {
  card->SetName(GetFrameName(frameNum));
  engine::Ref<shell::FileIcon> self = card;
  card->SetActions({.edit = [this, frameNum] { OpenPixelEditor(frameNum); },
                    .duplicate = [this, frameNum] { DuplicateFrame(frameNum); },
                    .remove = [this, self, frameNum] { TryDeleteFrame(self.get(), frameNum); },
                    .select = [this, frameNum] { OpenPixelEditor(frameNum); }});
}

// The frame must already be in the tile's list; an index outside it makes no card.
void TileEditor::CreateFileIcon(int frameNum) {
  engine::Element* anchor = m_frameAnchor.get();
  if (!m_tileData || !anchor || !m_cardTemplate || frameNum < 0 || frameNum >= int(m_tileData->frames.size())) return;
  auto* card = m_cardTemplate.InstantiateAs<shell::FileIcon>(anchor);
  if (!card) return;
  // With two cards and the add-frame card, the new card makes four children; index 4 - 2 = 2 puts
  // it third and leaves the add-frame card last, where Cards and AddFrameCard expect it.
  card->element()->SetSiblingIndex(anchor->childCount() - 2);  // just before the add-frame card

  const data::DataManager* store = data::DataManager::Instance;
  card->SetPicture(store ? store->GetTexture(m_tileData->frames[size_t(frameNum)]) : nullptr);
  if (engine::Button* duplicate = card->DuplicateButton()) duplicate->element()->SetActive(false);
  // The select button is bound like the pencil but stays hidden: a frame card reads picture,
  // name, pencil, trash.
  BindCard(card, frameNum);

  // Tests the tile's frame count, not the number of cards, so loading a tile with three frames
  // hides the add-frame card at the first card already. DeleteFrame shows it again.
  if (m_tileData->frames.size() > 2)
    if (engine::Element* add = AddFrameCard()) add->SetActive(false);
  ShowFirstDeleteButton();
}

// Only the first card needs this: a second card exists only when there are at least two frames. It
// runs after each new card, so going from one frame to two brings the first card's button back.
void TileEditor::ShowFirstDeleteButton() {
  std::vector<shell::FileIcon*> cards = Cards();
  if (cards.empty() || !m_tileData) return;
  if (engine::Button* remove = cards[0]->DeleteButton()) remove->element()->SetActive(m_tileData->frames.size() > 1);
}

void TileEditor::AppendFrame(const engine::Texture* source) {
  data::DataManager* store = data::DataManager::Instance;
  if (!m_tileData || !store) return;
  if (int(m_tileData->frames.size()) >= data::MAX_TILE_FRAMES) {
    Warning("Tile " + m_tileData->guid.ToString() + " already has " + std::to_string(data::MAX_TILE_FRAMES) + " frames");
    return;
  }
  store->CreateNewTileFrame(*m_tileData, source);
  // The store has to extend the frame list first, because the new card is made for its last index.
  CreateFileIcon(int(m_tileData->frames.size()) - 1);
}

void TileEditor::AddNewFrame() {
  if (!m_tileData) return;
  const data::DataManager* store = data::DataManager::Instance;
  engine::TexturePtr last = store && !m_tileData->frames.empty() ? store->GetTexture(m_tileData->frames.back()) : nullptr;
  AppendFrame(last.get());
}

// The copy goes to the end, not beside its original: duplicating frame 0 of a two-frame tile gives
// frame 2, named "Frame 3".
void TileEditor::DuplicateFrame(int originalFrame) {
  if (!m_tileData) return;
  if (originalFrame < 0 || originalFrame >= int(m_tileData->frames.size())) {
    Error("Invalid tile frame " + std::to_string(originalFrame));
    return;
  }
  const data::DataManager* store = data::DataManager::Instance;
  engine::TexturePtr source = store ? store->GetTexture(m_tileData->frames[size_t(originalFrame)]) : nullptr;
  AppendFrame(source.get());
}

void TileEditor::TryDeleteFrame(shell::FileIcon* deletedFile, int frame) {
  if (!m_tileData || m_tileData->frames.size() <= 1) return;  // the only frame stays
  // The answer comes later, when the screen or the card may be gone, so the callback holds Refs
  // and tests the editor before using it.
  engine::Ref<TileEditor> self = this;
  engine::Ref<shell::FileIcon> card = deletedFile;
  // The frame as its card shows it.
  const shell::DialogPicture picture{deletedFile ? deletedFile->Picture() : nullptr,
                                     deletedFile ? deletedFile->Name() : std::string()};
  shell::ConfirmMenu::Show("Are you sure you want to delete this tile frame?", "Yes", "Cancel", [self, card, frame] {
    if (self) self->DeleteFrame(card.get(), frame);
  }, {picture});
}

// Checks everything again, because the tile may have changed while the question was open. The
// cards are touched only after the store has deleted the frame, so a failed write leaves the row
// as it was.
void TileEditor::DeleteFrame(shell::FileIcon* deletedFile, int deletedFrame) {
  data::DataManager* store = data::DataManager::Instance;
  if (!m_tileData || !store || !deletedFile) return;
  if (m_tileData->frames.size() <= 1) {
    Warning("The only frame of tile " + m_tileData->guid.ToString() + " cannot be deleted");
    return;
  }
  if (deletedFrame < 0 || deletedFrame >= int(m_tileData->frames.size())) {
    Error("Invalid tile frame " + std::to_string(deletedFrame));
    return;
  }
  Info("Deleted frame " + std::to_string(deletedFrame));
  if (!store->DeleteTileFrame(*m_tileData, deletedFrame)) {  // logged; the frame stays
    PixelEditor::ShowIfSaveFailed(false);
    return;
  }

  // The removed card is still in this list, so positions here are the old frame numbers. Deleting
  // frame 1 of three leaves card 0 as it is, marks card 1 and rebinds card 2 to frame 1, renamed
  // "Frame 2".
  const std::vector<shell::FileIcon*> cards = Cards();
  for (int index = 0; index < int(cards.size()); ++index) {
    shell::FileIcon* card = cards[size_t(index)];
    // Emptied for each card first, so the departing card keeps no handler that would act on a
    // frame number now belonging to another frame.
    card->SetActions({});
    if (index == deletedFrame) {
      // This name is also the mark by which OpenPixelEditor finds cards whose removal never
      // finished.
      card->SetName("deleted");
      continue;
    }
    BindCard(card, index > deletedFrame ? index - 1 : index);
  }
  if (engine::Element* add = AddFrameCard()) add->SetActive(true);
  StartRoutine(RemoveCard(deletedFile->element()));

  // The first card that stays shows its delete button while more than one frame is left.
  const size_t first = deletedFrame == 0 ? 1 : 0;
  // Deleting frame 0 of two leaves one frame, so cards[1] loses its delete button.
  if (first < cards.size())
    if (engine::Button* remove = cards[first]->DeleteButton()) remove->element()->SetActive(m_tileData->frames.size() > 1);
}

// Turns, shrinks and then closes the gap. The card is tested again after each wait because it can
// be destroyed in between.
engine::Routine TileEditor::RemoveCard(engine::Ref<engine::Element> card) {
  if (m_blocker) m_blocker->SetActive(true);
  // Not awaited, so the turn plays alongside the shrink that starts a frame later.
  if (card) engine::Tweens::Rotation(card.get(), 180, REMOVAL_TURN)->SetEase(engine::Ease::InQuad);
  co_await engine::NextFrame{};
  if (card) {
    engine::TweenPtr shrink = engine::Tweens::Scale(card.get(), {0, 0, 0}, REMOVAL_SHRINK);
    shrink->SetEase(engine::Ease::InQuad);
    co_await shrink;
  }
  // The gap closes: the card's width goes to minus the row's spacing, so it takes no room.
  float spacing = 0;
  if (m_frameAnchor)
    if (auto* row = m_frameAnchor->GetComponent<engine::LinearLayoutGroup>()) spacing = row->spacing;
  if (card) {
    // A card of zero width would still cost the row one spacing. With a spacing of 10, a width of
    // -10 cancels it, so the neighbours do not jump when the card is destroyed.
    engine::TweenPtr close = engine::Tweens::Size(card.get(), {-spacing, card->size().y}, REMOVAL_CLOSE);
    close->SetEase(engine::Ease::OutBounce);
    co_await close;
  }
  if (card) card->Destroy();
  if (m_blocker) m_blocker->SetActive(false);
}

// Saves first and stays on this screen if the write fails. Leftover cards are destroyed from the
// back, starting before the add-frame card.
void TileEditor::OpenPixelEditor(int frame) {
  if (!m_tileData) return;
  if (!Save()) {
    PixelEditor::ShowIfSaveFailed(false);
    return;
  }
  // Cards whose removal was cut short (the screen left mid-animation) go now.
  if (engine::Element* anchor = m_frameAnchor.get())
    for (int i = anchor->childCount() - 2; i >= 0; --i)
      if (auto* card = anchor->GetChild(i)->GetComponent<shell::FileIcon>(); card && card->Name() == "deleted")
        anchor->GetChild(i)->Destroy();
  Info("Editing frame " + std::to_string(frame));
  PixelEditor::Show(m_backgroundData, m_tileData, frame);
}

// Having no store or no open tile counts as success, so leaving after a rejected tile shows no
// failure message.
bool TileEditor::Save() {
  data::DataManager* store = data::DataManager::Instance;
  return !store || !m_tileData || store->SaveTile(m_tileData);
}

void TileEditor::OnBackPressed() {
  // The result is kept in a local, so nothing after Close reads this object. The screen closes
  // even when the write failed.
  const bool saved = Save();
  Close();
  PixelEditor::ShowIfSaveFailed(saved);
}

}  // namespace draw
