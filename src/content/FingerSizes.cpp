/*
 * Keeps the larger of the argument and a dp minimum in canvas units, rounded up plus 2.
 */
#include "content/FingerSizes.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace content::ui {

// At 3 units per dp a side of 100 becomes 146.
float FingerSide(float side) { return std::max(side, std::ceil(48 * engine::Engine::Instance().UnitsPerDp()) + 2); }
float FingerGap(float gap) { return std::max(gap, std::ceil(8 * engine::Engine::Instance().UnitsPerDp()) + 2); }

}  // namespace content::ui
