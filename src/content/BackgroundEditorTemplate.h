#pragma once
// The background editor's screen: the name on top with the sky button beside it, the tools on
// the left, the background large in the middle over its sky, the tile palette on the right.
#include "engine/Prefab.h"

namespace content {

// Elements: "BackButton", "NameField", "SkyButton", "BrushButton", "FillButton", "PanButton",
// "ClearButton", "UndoButton", "RedoButton", "ZoomInButton", "ZoomOutButton", "InputArea"
// (the sky), "Content" (the canvas), "Palette" with "Grid" ("Eraser" first, then one
// "Swatch" per tile), "AddTileButton", "EditTileButton", "DeleteTileButton".
engine::Prefab BackgroundEditorTemplate();

}  // namespace content
