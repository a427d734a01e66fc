#pragma once
// Screens. Menu<> is the base of every screen; Menu<T> is the base of screen type T, with its
// one live Instance and the class-wide Open and Close that go through the screen stack.
//
// Each screen class defines `static constexpr const char* TYPE_NAME`, the name its log lines
// and errors use.
#include <string>

#include "engine/App.h"
#include "engine/Component.h"
#include "engine/Graphic.h"

#if defined(__clang__) || defined(__GNUC__)
#define STORYSTAGE_NO_VPTR_CHECK __attribute__((no_sanitize("vptr")))
#else
#define STORYSTAGE_NO_VPTR_CHECK
#endif

namespace shell {

template <class T = void>
class Menu;

template <>
class Menu<void> : public engine::Component {
 public:
  bool DestroyWhenClosed = true;
  bool DisableMenusUnderneath = true;

  virtual void OnBackPressed() = 0;
  virtual std::string TypeName() const = 0;

  // The screen's drawing layer (the Canvas on its element; added when missing).
  engine::Canvas* canvas();
};

template <class T>
class Menu : public Menu<void> {
 public:
  // The live screen of type T, or null. Set when the screen object is created, reset when it
  // is destroyed.
  static inline T* Instance = nullptr;

  // The screen is still (or already no longer) being built as a T here; the cast only adjusts
  // the address, which the sanitizer's dynamic-type check cannot know.
  STORYSTAGE_NO_VPTR_CHECK Menu() {
    static const bool resettable = (engine::OnResetAppState([] { Instance = nullptr; }), true);
    (void)resettable;
    Instance = static_cast<T*>(this);
  }
  STORYSTAGE_NO_VPTR_CHECK ~Menu() override {
    if (Instance == static_cast<T*>(this)) Instance = nullptr;
  }

  static void Open();
  static void Close();
  void OnBackPressed() override { Close(); }
  std::string TypeName() const override { return T::TYPE_NAME; }
};

template <class T>
class SimpleMenu : public Menu<T> {
 public:
  static void Show() { Menu<T>::Open(); }
  static void Hide() { Menu<T>::Close(); }
};

}  // namespace shell

#include "shell/MenuManager.h"

namespace shell {

template <class T>
void Menu<T>::Open() {
  auto* manager = MenuManager::Instance;
  if (!manager) throw MissingReferenceError(std::string("No MenuManager to open ") + T::TYPE_NAME);
  // A screen that was closed this frame (its destruction still pending) or that belongs to a
  // manager being replaced cannot be reopened: it would vanish at the end of the frame and
  // leave a dead entry on the stack. A fresh one is made instead.
  if (!manager->Owns(Instance))
    manager->template CreateInstance<T>();
  else
    Instance->element()->SetActive(true);
  manager->OpenMenu(Instance);
}

template <class T>
void Menu<T>::Close() {
  if (!Instance) {
    engine::Log::Error("Trying to close menu " + std::string(T::TYPE_NAME) + " but Instance is null");
    return;
  }
  if (MenuManager::Instance) MenuManager::Instance->CloseMenu(Instance);
}

}  // namespace shell
