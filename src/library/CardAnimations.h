#pragma once
// The animations of cards in a row, shared by the libraries, the story editor and the cast
// choice.
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace library {

constexpr float CARD_TURN_TIME = 0.3f;
constexpr float CARD_SHRINK_TIME = 0.3f;
constexpr float CARD_CLOSE_GAP_TIME = 0.8f;

// A card leaving its row: it turns to 180 degrees (going on after one frame, while it turns),
// shrinks to nothing, then its width goes to minus the row's spacing so that its neighbours
// close the gap, spacing included; then it is destroyed.
engine::Routine WaitForCardRemoval(engine::Ref<engine::Element> card);

// The spacing of the layout of the card's row (0 without one).
float RowSpacing(const engine::Element* card);

}  // namespace library
