/*
 * Plays a card out of its row and keeps taps off the screen meanwhile. WaitForCardRemoval runs the
 * stages in order and destroys the card itself; LeavingCards only records which cards are leaving,
 * so a caller puts Add before the routine and Remove after it, or calls FinishAll when the routine
 * is stopped.
 */
#include "library/CardAnimations.h"

#include <algorithm>

#include "engine/Graphic.h"
#include "engine/LayoutGroup.h"
#include "engine/Tween.h"

namespace library {

float RowSpacing(const engine::Element* card) {
  const engine::Element* row = card ? card->parent() : nullptr;
  auto* layout = row ? row->GetComponent<engine::LinearLayoutGroup>() : nullptr;
  return layout ? layout->spacing : 0;
}

engine::Routine WaitForCardRemoval(engine::Ref<engine::Element> card) {
  if (!card) co_return;
  // A card on its way out is no longer there to act on: taps go through it to the row.
  auto* group = card->GetComponent<engine::CanvasGroup>();
  if (!group) group = card->AddComponent<engine::CanvasGroup>();
  group->blocksRaycasts = false;
  engine::Tweens::Rotation(card.get(), 180, CARD_TURN_TIME)->SetEase(engine::Ease::InQuad);
  co_await engine::NextFrame{};
  // The card can be destroyed during a wait, so it is tested after each one.
  if (!card) co_return;
  auto shrink = engine::Tweens::Scale(card.get(), {0, 0, 0}, CARD_SHRINK_TIME);
  shrink->SetEase(engine::Ease::InQuad);
  co_await shrink;
  if (!card) co_return;
  // With a spacing of 20 the width ends at -20: together with the spacing on both sides that
  // leaves 20, one normal gap.
  auto close = engine::Tweens::Size(card.get(), {-RowSpacing(card.get()), card->size().y}, CARD_CLOSE_GAP_TIME);
  close->SetEase(engine::Ease::OutBounce);
  co_await close;
  if (card) card->Destroy();
}

void LeavingCards::SetBlocker(engine::Element* blocker) {
  m_blocker = blocker;
  ShowBlocker(false);
}

void LeavingCards::ShowBlocker(bool shown) {
  if (m_blocker) m_blocker->SetActive(shown);
}

void LeavingCards::Add(engine::Element* card) {
  m_cards.emplace_back(card);
  ShowBlocker(true);
}

// Emptied entries go too, so the blocker does not wait for cards already destroyed.
void LeavingCards::Remove(const engine::Element* card) {
  // Compared, never followed: the card may be gone already.
  m_cards.erase(std::remove_if(m_cards.begin(), m_cards.end(),
                               [card](const engine::Ref<engine::Element>& c) { return !c || c.get() == card; }),
                m_cards.end());
  if (m_cards.empty()) ShowBlocker(false);
}

void LeavingCards::FinishAll() {
  for (auto& card : m_cards)
    if (card) card->Destroy();
  m_cards.clear();
  ShowBlocker(false);
}

}  // namespace library
