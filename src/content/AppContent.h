#pragma once

namespace content {

// Starts the app in the running engine: shows the first frame and creates the asset store with
// the built-in characters (unless one exists), builds the screen manager with every screen
// template under the engine's root (which shows the main menu), and installs the screen-group
// loader: loading a group by name rebuilds the manager, back on the main menu, while the asset
// store lives on.
void StartApp();

// Draws the first frame at once (the sky and the title, FirstFrameTemplate), before the
// library loads, which takes a while on a large one; an engine that draws no frames skips it.
void ShowFirstFrame();

// Destroys the current screen manager (at the end of the frame) and builds a new one.
void RebuildScreens();

}  // namespace content
