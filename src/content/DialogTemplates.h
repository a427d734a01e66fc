#pragma once
// The three dialogs: confirmation ("ConfirmButton", "CancelButton", "Message"), message
// ("ConfirmButton", "Message") and colour choice ("Palette" with "Swatch<i>", "DoneButton").
// Each is a rounded box over a dimmed screen; the screen beneath stays visible. The first two
// also have the row "Pictures" (shell::DialogPictures): pictures "DialogPicture" with "Picture"
// and "Name", the marks "NoMark", "DeleteMark", "SwapMark", "ClearMark" and the badge "More"
// with its "Count"; shown with pictures, the box grows and the sentence becomes their caption.
#include <vector>

#include "engine/Color.h"
#include "engine/Prefab.h"

namespace content {

engine::Prefab ConfirmMenuTemplate();
engine::Prefab MessageMenuTemplate();
engine::Prefab ColorSelectTemplate();

// The colours of the sky palette (Theme::SKY_PALETTE), in swatch order.
std::vector<engine::Color32> SkyColors();

}  // namespace content
