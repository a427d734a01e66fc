#pragma once
// The screen stack: opens screens from their templates, keeps them on a stack, deactivates the
// screens beneath a full screen, and hands the back key to the top screen.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Object.h"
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
  engine::Prefab TrashMenuTemplate;  // the deletions of a library, for undoing
  engine::Prefab GrownUpCheckTemplate;
  engine::Prefab GrownUpsCornerTemplate;
  engine::Prefab StoryFileMenuTemplate;  // an export or import under way, then its result
  engine::Prefab FilmMenuTemplate;       // a film being made, then where it went
  engine::Prefab NoticesMenuTemplate;    // the licences, from the grown-ups' corner
  engine::Prefab RecorderMenuTemplate;   // a new sound recorded

  // The open screens; back() is the top. Weak handles, so a screen destroyed by other means
  // never leaves a dangling entry (such entries read as null and are skipped).
  std::vector<engine::Ref<Menu<void>>> menuStack;

  static inline MenuManager* Instance = nullptr;

  MenuManager() = default;
  ~MenuManager() override;

  // Builds the manager's element (stretched over `parent`, with its own Canvas), lets
  // `setTemplates` fill the template fields, then puts it in the tree, which makes it Instance
  // and shows the main menu.
  static MenuManager* Create(engine::Element* parent, const std::function<void(MenuManager&)>& setTemplates);

  // Makes the screen of type T from its template as a child of the manager's element.
  template <class T>
  void CreateInstance() {
    GetTemplate<T>().Instantiate(element());
  }
  void OpenMenu(Menu<void>* instance);
  void CloseMenu(Menu<void>* menu);
  void CloseTopMenu();
  Menu<void>* Top() const;

  // True when `menu` is a live screen of this manager (not closed-and-dying, not left over
  // from a manager that was replaced).
  bool Owns(const Menu<void>* menu) const;

  void Awake() override;              // becomes Instance, shows the main menu
  void OnDestroy() override;
  void Update(float dt) override;     // the back key

 private:
  template <class T>
  const engine::Prefab& GetTemplate() const {
    for (const engine::Prefab* field : Fields())
      if (field->Holds<T>()) return *field;
    throw MissingReferenceError(std::string("No template for menu type ") + T::TYPE_NAME);
  }
  std::vector<const engine::Prefab*> Fields() const;
  void PruneDead();
};

}  // namespace shell
