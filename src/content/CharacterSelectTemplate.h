#pragma once
// The cast choice: the back button, the header, the row of character cards (select swaps,
// edit, delete removes) ending in the "+" card ("AddCard"), and the big "FinishedButton".
#include "engine/Prefab.h"

namespace content {

engine::Prefab CharacterSelectTemplate();

}  // namespace content
