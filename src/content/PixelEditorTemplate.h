#pragma once
// The pixel editor: the picture large in the middle on a white board (checkerboard under
// transparent pixels, a faint grid), the tools and history on the left, the colours and the
// clipboard on the right, the frame's name between its arrows on top.
#include "engine/Prefab.h"

namespace content {

engine::Prefab PixelEditorTemplate();

}  // namespace content
