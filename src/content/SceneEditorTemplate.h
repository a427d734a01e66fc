#pragma once
// The scene editor's screen: the scene's grid, framed, at the right; at the left the back
// button and the scene's name, the shelf of four character slots ("Slot<i>", each with its
// "CodeButton<i>" below), and the "BackgroundsButton" and "PlayButton".
#include "engine/Prefab.h"
#include "staging/SceneEditor.h"

namespace content {

// Where the scene editor's controls lead beyond the screens it names itself: the one place
// that names the background library. A route stays empty (its button hidden) until its screen
// is part of the app.
staging::SceneEditor::Routes SceneEditorRoutes();

engine::Prefab SceneEditorTemplate(staging::SceneEditor::Routes routes = SceneEditorRoutes());

// A character on the grid: its picture, one cell in size, with a DragToken.
engine::Prefab DragTokenPrefab();

}  // namespace content
