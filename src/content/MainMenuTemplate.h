#pragma once
#include <memory>

#include "engine/Element.h"
#include "engine/Prefab.h"
#include "shell/MainMenu.h"

namespace content {

// Where the main menu's four buttons lead: the one place that names the feature screens they
// open.
shell::MainMenu::Routes MainMenuRoutes();

// The main menu: the title over a built-in background and four big picture buttons that slide
// in from the right ("NewStoryButton", "CharactersButton", "BackgroundsButton",
// "StoriesButton"), following `routes`.
engine::Prefab MainMenuTemplate(shell::MainMenu::Routes routes = MainMenuRoutes());

// What the window shows first, while the library loads ("FirstFrame"): the main menu's sky
// under its veil and the title where the menu has it, so the menu then simply appears around it.
std::unique_ptr<engine::Element> FirstFrameTemplate();

}  // namespace content
