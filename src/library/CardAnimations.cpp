#include "library/CardAnimations.h"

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
  engine::Tweens::Rotation(card.get(), 180, CARD_TURN_TIME)->SetEase(engine::Ease::InQuad);
  co_await engine::NextFrame{};
  if (!card) co_return;
  auto shrink = engine::Tweens::Scale(card.get(), {0, 0, 0}, CARD_SHRINK_TIME);
  shrink->SetEase(engine::Ease::InQuad);
  co_await shrink;
  if (!card) co_return;
  auto close = engine::Tweens::Size(card.get(), {-RowSpacing(card.get()), card->size().y}, CARD_CLOSE_GAP_TIME);
  close->SetEase(engine::Ease::OutBounce);
  co_await close;
  if (card) card->Destroy();
}

}  // namespace library
