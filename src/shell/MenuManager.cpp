/*
 * Keeps the stack of open screens, with the last entry on top. Opening a screen hides those
 * beneath it if it asks for that and draws it above the previous top; closing the top one shows
 * again what it had covered. The back key goes to the top screen, which decides for itself what to
 * do. Entries can empty themselves when a screen is destroyed elsewhere, so opening and closing
 * prune the stack first.
 */
#include "shell/MenuManager.h"

#include <algorithm>
#include <memory>

#include "engine/App.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Graphic.h"
#include "shell/MainMenu.h"
#include "shell/Menu.h"

namespace shell {

MenuManager::~MenuManager() {
  if (Instance == this) Instance = nullptr;
}

MenuManager* MenuManager::Create(engine::Element* parent, const std::function<void(MenuManager&)>& setTemplates) {
  auto root = std::make_unique<engine::Element>("MenuManager");
  root->Stretch();
  root->AddComponent<engine::Canvas>();
  auto* manager = root->AddComponent<MenuManager>();
  // The templates must be set before the root joins its parent, because waking already builds the
  // main menu from them.
  if (setTemplates) setTemplates(*manager);
  parent->AddChild(std::move(root));  // wakes it: Awake shows the main menu
  return manager;
}

void MenuManager::Awake() {
  static const bool resettable = (engine::OnResetAppState([] { Instance = nullptr; }), true);
  (void)resettable;
  // Set before the main menu is shown, since opening any screen looks up the manager here and
  // throws when there is none.
  Instance = this;
  MainMenu::Show();
}

void MenuManager::OnDestroy() {
  // The check matters when a newer manager has already taken over: the old one must not clear its
  // registration.
  if (Instance == this) Instance = nullptr;
}

Menu<void>* MenuManager::Top() const {
  // Empty entries are skipped rather than removed, as this method is const.
  for (auto it = menuStack.rbegin(); it != menuStack.rend(); ++it)
    if (Menu<void>* m = it->get()) return m;
  return nullptr;
}

bool MenuManager::Owns(const Menu<void>* menu) const {
  if (!menu || menu->IsDestroying()) return false;
  engine::Element* e = menu->element();
  return e && !e->IsDestroying() && e->IsChildOf(element());
}

void MenuManager::PruneDead() {
  menuStack.erase(std::remove_if(menuStack.begin(), menuStack.end(),
                                 [](const engine::Ref<Menu<void>>& m) { return !m; }),
                  menuStack.end());
}

void MenuManager::OpenMenu(Menu<void>* instance) {
  if (!instance) return;
  // The code below uses entries without a null check, so the dead ones have to go first.
  PruneDead();
  // Opening a screen that is already on the stack moves it to the top instead of pushing it
  // twice, which would leave a second entry behind when it closes.
  menuStack.erase(std::remove_if(menuStack.begin(), menuStack.end(),
                                 [instance](const engine::Ref<Menu<void>>& m) { return m.get() == instance; }),
                  menuStack.end());
  if (!menuStack.empty()) {
    if (instance->DisableMenusUnderneath) {
      for (auto it = menuStack.rbegin(); it != menuStack.rend(); ++it) {
        Menu<void>* below = it->get();
        below->element()->SetActive(false);
        // A screen that hides those beneath it has already done so, and the walk can stop there.
        // With A (hiding) below B (not hiding), opening a hiding C turns off B, then A, and goes
        // no deeper.
        if (below->DisableMenusUnderneath) break;
      }
    }
    // One above the previous top; on an empty stack the screen keeps the order it has.
    instance->canvas()->sortingOrder = menuStack.back()->canvas()->sortingOrder + 1;
  }
  menuStack.emplace_back(instance);
}

void MenuManager::CloseMenu(Menu<void>* menu) {
  if (!menu) return;
  PruneDead();
  if (menuStack.empty()) {
    engine::Log::Error(menu->TypeName() + " cannot be closed because menu stack is empty");
    return;
  }
  // Only the top screen may close, so a late or repeated request from a covered screen is logged
  // and leaves the stack unchanged.
  if (menuStack.back().get() != menu) {
    engine::Log::Error(menu->TypeName() + " cannot be closed because it is not on top of stack");
    return;
  }
  CloseTopMenu();
}

void MenuManager::CloseTopMenu() {
  PruneDead();
  if (menuStack.empty()) return;
  Menu<void>* top = menuStack.back().get();
  menuStack.pop_back();
  if (top->DestroyWhenClosed)
    top->element()->Destroy();
  else
    top->element()->SetActive(false);
  // Mirrors the walk in OpenMenu: screens come back from the top down, up to and including the
  // first one that hides those beneath it.
  for (auto it = menuStack.rbegin(); it != menuStack.rend(); ++it) {
    Menu<void>* below = it->get();
    below->element()->SetActive(true);
    if (below->DisableMenusUnderneath) break;
  }
}

void MenuManager::Update(float) {
  // A manager that has been replaced (its group reloaded) leaves the key to the new one.
  if (Instance != this) return;
  if (!engine::Engine::Instance().input().backDown()) return;
  if (Menu<void>* top = Top()) top->OnBackPressed();
}

std::vector<const engine::Prefab*> MenuManager::Fields() const {
  return {&MainMenuTemplate,         &ConfirmMenuTemplate,    &MessageMenuTemplate,      &CharacterSelectTemplate,
          &AssetBrowseMenuTemplate,  &StoryBrowseTemplate,    &CharacterEditorTemplate,  &PixelEditorTemplate,
          &BackgroundEditorTemplate, &TileEditorTemplate,     &StoryEditorTemplate,      &SceneEditorTemplate,
          &CodeEditorTemplate,       &StoryPlayerTemplate,    &ColorSelectTemplate,      &TrashMenuTemplate,
          &GrownUpCheckTemplate,     &GrownUpsCornerTemplate, &StoryFileMenuTemplate,    &NoticesMenuTemplate,
          &RecorderMenuTemplate,     &FilmMenuTemplate};
}

}  // namespace shell
