#pragma once
// The tile editor's screen: the tile playing large, its frame cards and the add-frame card.
#include "engine/Prefab.h"

namespace content {

// Elements: "BackButton", "Preview" (the AnimatedTile's image), "Frames" (the row of cards),
// "AddFrameCard" (its last child), "Blocker".
engine::Prefab TileEditorTemplate();

}  // namespace content
