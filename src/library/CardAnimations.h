#pragma once
// The animations of cards in a row, shared by the libraries, the story editor and the cast
// choice.
#include <vector>

#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace library {

constexpr float CARD_TURN_TIME = 0.3f;
constexpr float CARD_SHRINK_TIME = 0.3f;
constexpr float CARD_CLOSE_GAP_TIME = 0.8f;

// A card leaving its row, which takes no more taps: it turns to 180 degrees (going on after
// one frame, while it turns), shrinks to nothing, then its width goes to minus the row's
// spacing so that its neighbours close the gap, spacing included; then it is destroyed.
engine::Routine WaitForCardRemoval(engine::Ref<engine::Element> card);

// The spacing of the layout of the card's row (0 without one).
float RowSpacing(const engine::Element* card);

// The cards of a screen whose removal animation runs, and the blocker that takes every tap
// meanwhile: shown with the first card, hidden once the last is gone. A screen covered on the
// way (its routines stop with it) finishes them at once.
class LeavingCards {
 public:
  void SetBlocker(engine::Element* blocker);
  void Add(engine::Element* card);
  void Remove(const engine::Element* card);
  // Destroys the cards still leaving and hides the blocker.
  void FinishAll();

 private:
  void ShowBlocker(bool shown);
  engine::Ref<engine::Element> m_blocker;
  std::vector<engine::Ref<engine::Element>> m_cards;
};

}  // namespace library
