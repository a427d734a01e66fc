#pragma once
// The three dialogs: confirmation ("ConfirmButton", "CancelButton", "Message"), message
// ("ConfirmButton", "Message") and colour choice ("Palette" with "Swatch<i>", "DoneButton").
// Each is a rounded box over a dimmed screen; the screen beneath stays visible.
#include <vector>

#include "engine/Color.h"
#include "engine/Prefab.h"

namespace content {

engine::Prefab ConfirmMenuTemplate();
engine::Prefab MessageMenuTemplate();
engine::Prefab ColorSelectTemplate();

// The colours of the sky palette, in swatch order: light skies first, then evening and night,
// then sea and sweets. The second (the palette's start selection) is a clear day blue.
std::vector<engine::Color32> SkyColors();

}  // namespace content
