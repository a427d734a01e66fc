#pragma once
#include "engine/Prefab.h"

namespace content {

// The main menu: the title over a built-in background and four big picture buttons that slide
// in from the right ("NewStoryButton", "CharactersButton", "BackgroundsButton",
// "StoriesButton").
engine::Prefab MainMenuTemplate();

}  // namespace content
