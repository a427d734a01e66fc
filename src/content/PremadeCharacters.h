#pragma once
// The built-in characters and the look every new character starts from. Drawn facing right;
// the stage mirrors them when they walk left.
#include <vector>

#include "data/DocumentModel.h"

namespace content {

// A friendly blank figure with an empty face, ready to be painted over.
data::PremadeCharacter DefaultCharacter();

// The built-in cast, in library order. Each has a fixed GUID and four 13 x 13 frames.
std::vector<data::PremadeCharacter> PremadeCharacters();

}  // namespace content
