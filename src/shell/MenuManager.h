#pragma once
// The screen stack: opens screens from their templates, keeps them on a stack, deactivates the
// screens beneath a full screen, and hands the back key to the top screen.
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Prefab.h"

namespace shell {

template <class T>
class Menu;

// A screen type without a template: a content error.
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MenuManager : public engine::Component {
 public:
  // Element templates, in this order (GetTemplate takes the first that holds the type).
  engine::Prefab MainMenuTemplate;
  engine::Prefab ConfirmMenuTemplate;
  engine::Prefab MessageMenuTemplate;
  engine::Prefab CharacterSelectTemplate;
  engine::Prefab AssetBrowseMenuTemplate;
  engine::Prefab StoryBrowseTemplate;
  engine::Prefab CharacterEditorTemplate;
  engine::Prefab PixelEditorTemplate;
  engine::Prefab BackgroundEditorTemplate;
  engine::Prefab TileEditorTemplate;
  engine::Prefab StoryEditorTemplate;
  engine::Prefab SceneEditorTemplate;
  engine::Prefab CodeEditorTemplate;
  engine::Prefab StoryPlayerTemplate;
  engine::Prefab ColorSelectTemplate;

  std::vector<Menu<void>*> menuStack;  // back() is the top

  static inline MenuManager* Instance = nullptr;

  MenuManager();
  ~MenuManager() override;

  // Makes the screen of type T from its template as a child of the manager's element.
  template <class T>
  void CreateInstance() {
    GetTemplate<T>().Instantiate(element());
  }
  void OpenMenu(Menu<void>* instance);
  void CloseMenu(Menu<void>* menu);
  void CloseTopMenu();
  Menu<void>* Top() const { return menuStack.empty() ? nullptr : menuStack.back(); }

  void Start() override;              // shows the main menu
  void Update(float dt) override;     // the back key

 private:
  template <class T>
  const engine::Prefab& GetTemplate() const {
    for (const engine::Prefab* field : Fields())
      if (field->Holds<T>()) return *field;
    throw MissingReferenceError(std::string("No template for menu type ") + T::TYPE_NAME);
  }
  std::vector<const engine::Prefab*> Fields() const;
};

}  // namespace shell
