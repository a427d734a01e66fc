#pragma once

namespace content {

// Starts the app in the running engine: creates the asset store with the built-in characters
// (unless one exists), builds the screen manager with every screen template under the engine's
// root (which shows the main menu), and installs the screen-group loader: loading a group by
// name rebuilds the manager, back on the main menu, while the asset store lives on.
void StartApp();

// Destroys the current screen manager (at the end of the frame) and builds a new one.
void RebuildScreens();

}  // namespace content
