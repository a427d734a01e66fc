#pragma once
// The code editor's screen: character buttons on top, the palette of block kinds on the left,
// the code area on grid paper, Clear and Play, the nest warning, the bin and the popups.
#include "engine/Prefab.h"

namespace content {

engine::Prefab CodeEditorTemplate();

}  // namespace content
