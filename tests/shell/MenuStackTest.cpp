// The screen stack with small test screens registered in the manager's template fields.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/Element.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "shell/MainMenu.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"
#include "support/HeadlessApp.h"

using engine::LogLevel;
using shell::MenuManager;

namespace {

// A full screen (hides what lies beneath).
struct Library : shell::SimpleMenu<Library> {
  static constexpr const char* TYPE_NAME = "Library";
};
struct Editor : shell::SimpleMenu<Editor> {
  static constexpr const char* TYPE_NAME = "Editor";
};
// A dialog that leaves the screen beneath visible.
struct Popup : shell::SimpleMenu<Popup> {
  static constexpr const char* TYPE_NAME = "Popup";
  Popup() { DisableMenusUnderneath = false; }
};
// Kept when closed, reused by the next opening.
struct Kept : shell::SimpleMenu<Kept> {
  static constexpr const char* TYPE_NAME = "Kept";
  Kept() { DestroyWhenClosed = false; }
  int enables = 0;
  void OnEnable() override { ++enables; }
};
// Stands in for any screen type when every template field holds its template.
struct Probe : shell::SimpleMenu<Probe> {
  static constexpr const char* TYPE_NAME = "Probe";
};
// No template anywhere.
struct Orphan : shell::SimpleMenu<Orphan> {
  static constexpr const char* TYPE_NAME = "Orphan";
};

// Builds a template whose root carries a canvas and the screen type T. The lambda captures name
// and order by value because it can run after this call has returned. The name ends up on the
// opened screen's element, where tests read it to tell which template was used.
template <class T>
engine::Prefab ScreenTemplate(const std::string& name, int sortingOrder = 0) {
  return engine::Prefab::Of<T>([name, sortingOrder] {
    auto root = std::make_unique<engine::Element>(name);
    root->Stretch();
    root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    root->AddComponent<T>();
    return root;
  });
}

// Starts each test with the main menu as the only open screen. The manager's fields are filled
// with test screens that have nothing to do with the field names: CharacterSelectTemplate holds
// Library, for instance, and two different fields hold a Popup. A new test must open screens by
// type, not by field.
class ShellMenuStack : public ::testing::Test {
 protected:
  void SetUp() override {
    // The quit request is class-wide, so it is cleared here and again in TearDown(). Otherwise the
    // request made in the back key test would still stand in the next one.
    engine::App::ResetQuit();
    app = std::make_unique<testing_support::HeadlessApp>();
    // The templates are assigned in the callback, so they are in place by the time the manager
    // opens its first screen.
    manager = MenuManager::Create(app->root(), [](MenuManager& m) {
      // A main menu without buttons: no intro, no failure.
      m.MainMenuTemplate = ScreenTemplate<shell::MainMenu>("MainMenu", 5);
      m.CharacterSelectTemplate = ScreenTemplate<Library>("Library");
      m.AssetBrowseMenuTemplate = ScreenTemplate<Popup>("FirstPopup");
      m.StoryBrowseTemplate = ScreenTemplate<Editor>("Editor");
      m.CodeEditorTemplate = ScreenTemplate<Kept>("Kept");
      // The second Popup template. It is only there to be passed over while
      // AssetBrowseMenuTemplate, an earlier field, still holds one.
      m.ColorSelectTemplate = ScreenTemplate<Popup>("SecondPopup");
    });
    app->Step();
  }
  void TearDown() override {
    app.reset();
    engine::App::ResetQuit();
  }

  // Reads the element's own flag and treats a null screen as inactive, so an EXPECT_FALSE on it
  // also passes for a screen that does not exist. Tests that care about the difference check
  // Instance as well.
  static bool Active(shell::Menu<void>* m) { return m && m->element()->activeSelf(); }
  static int Order(shell::Menu<void>* m) { return m->canvas()->sortingOrder; }
  // Copies the stack into plain pointers, so the result compares by identity and stays as it was
  // when the stack changes later.
  std::vector<shell::Menu<void>*> Stack() const {
    std::vector<shell::Menu<void>*> out;
    for (auto& m : manager->menuStack) out.push_back(m.get());
    return out;
  }

  std::unique_ptr<testing_support::HeadlessApp> app;
  // Not owned here. It points into the app's element tree and dangles once the manager's element
  // is destroyed.
  MenuManager* manager = nullptr;
};

TEST_F(ShellMenuStack, ManagerStartsOnTheMainMenuWithItsTemplateOrder) {
  ASSERT_EQ(MenuManager::Instance, manager);
  ASSERT_NE(shell::MainMenu::Instance, nullptr);
  EXPECT_EQ(Stack(), std::vector<shell::Menu<void>*>{shell::MainMenu::Instance});
  EXPECT_EQ(Order(shell::MainMenu::Instance), 5);  // the first screen keeps its template's order
  EXPECT_TRUE(shell::MainMenu::Instance->TargetPositions().empty());
  EXPECT_EQ(shell::MainMenu::Instance->RunningRoutineCount(), 0);
  EXPECT_EQ(shell::MainMenu::Instance->element()->parent(), manager->element());
}

// Each screen opens one order above the one it covers: main menu 5, Library 6, Popup 7. Library
// hides the main menu, while Popup clears DisableMenusUnderneath and so leaves Library showing.
TEST_F(ShellMenuStack, DialogOverAScreenLeavesItActiveOneStepInFront) {
  Library::Show();
  Popup::Show();
  app->Step();
  EXPECT_TRUE(Active(Library::Instance));
  EXPECT_TRUE(Active(Popup::Instance));
  EXPECT_FALSE(Active(shell::MainMenu::Instance));
  EXPECT_EQ(Order(Library::Instance), 6);
  EXPECT_EQ(Order(Popup::Instance), 7);
}

// Opening Editor switches off Popup and Library. Closing it walks down from the new top: Popup
// comes back, and since it hides nothing the walk goes on to Library, a full screen, where it
// ends.
TEST_F(ShellMenuStack, FullScreenDeactivatesDownToTheFirstFullScreenAndClosingReactivates) {
  Library::Show();
  Popup::Show();
  Editor::Show();
  app->Step();
  EXPECT_FALSE(Active(Popup::Instance));
  EXPECT_FALSE(Active(Library::Instance));
  EXPECT_FALSE(Active(shell::MainMenu::Instance));
  EXPECT_TRUE(Active(Editor::Instance));
  EXPECT_EQ(Order(Editor::Instance), Order(Popup::Instance) + 1);

  Editor::Hide();
  app->Step();
  EXPECT_EQ(Editor::Instance, nullptr);
  EXPECT_TRUE(Active(Popup::Instance));
  EXPECT_TRUE(Active(Library::Instance));
  EXPECT_FALSE(Active(shell::MainMenu::Instance));  // stopped at the library
  EXPECT_EQ(Stack().size(), 3u);
  EXPECT_EQ(manager->Top(), Popup::Instance);
}

TEST_F(ShellMenuStack, TemplateIsTheFirstFieldHoldingTheType) {
  Popup::Show();
  ASSERT_NE(Popup::Instance, nullptr);
  EXPECT_EQ(Popup::Instance->element()->name, "FirstPopup");
}

TEST_F(ShellMenuStack, TemplatesAreLookedUpInTheFifteenFieldsInDeclarationOrder) {
  using Field = engine::Prefab MenuManager::*;
  // Has to follow the declaration order of the fields in MenuManager, because round i expects the
  // name "Probe" plus i. A template field added to the manager needs its entry at the same place
  // here.
  const Field fields[] = {
      &MenuManager::MainMenuTemplate,         &MenuManager::ConfirmMenuTemplate,
      &MenuManager::MessageMenuTemplate,      &MenuManager::CharacterSelectTemplate,
      &MenuManager::AssetBrowseMenuTemplate,  &MenuManager::StoryBrowseTemplate,
      &MenuManager::CharacterEditorTemplate,  &MenuManager::PixelEditorTemplate,
      &MenuManager::BackgroundEditorTemplate, &MenuManager::TileEditorTemplate,
      &MenuManager::StoryEditorTemplate,      &MenuManager::SceneEditorTemplate,
      &MenuManager::CodeEditorTemplate,       &MenuManager::StoryPlayerTemplate,
      &MenuManager::ColorSelectTemplate,
  };
  const int count = int(std::size(fields));
  for (int i = 0; i < count; ++i) manager->*fields[i] = ScreenTemplate<Probe>("Probe" + std::to_string(i));
  // Emptying the fields one by one in that order moves the lookup to the next one each time.
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    Probe::Show();
    ASSERT_NE(Probe::Instance, nullptr);
    EXPECT_EQ(Probe::Instance->element()->name, "Probe" + std::to_string(i));
    Probe::Hide();
    // Finishes off the closed Probe, so the next round's name can only come from a newly made
    // screen.
    app->Step();
    manager->*fields[i] = engine::Prefab();
  }
  // With all the fields empty, the lookup has nothing left to find and Show() throws.
  EXPECT_THROW(Probe::Show(), shell::MissingReferenceError);
}

// Library lies under Popup, so the request is refused. The step afterwards matters: destruction is
// deferred, and a wrongly scheduled one would only show after a frame.
TEST_F(ShellMenuStack, ClosingAScreenNotOnTopLogsAndChangesNothing) {
  Library::Show();
  Popup::Show();
  const auto before = Stack();
  Library::Close();
  EXPECT_TRUE(app->log().Contains(LogLevel::Error, "Library cannot be closed because it is not on top of stack"));
  EXPECT_EQ(Stack(), before);
  app->Step();
  EXPECT_NE(Library::Instance, nullptr);
  EXPECT_TRUE(Active(Library::Instance));
}

// Covers two separate refusals. Orphan was never opened, so its Instance is null. Kept survives
// closing, so its Instance is still set when the stack is empty and the call gets as far as the
// second message.
TEST_F(ShellMenuStack, ClosingWithoutInstanceOrOnAnEmptyStackLogs) {
  Orphan::Close();
  EXPECT_TRUE(app->log().Contains(LogLevel::Error, "Trying to close menu Orphan but Instance is null"));

  Kept::Show();
  // The first call takes Kept off the stack, the second the main menu.
  manager->CloseTopMenu();
  manager->CloseTopMenu();
  ASSERT_TRUE(manager->menuStack.empty());
  Kept::Close();
  EXPECT_TRUE(app->log().Contains(LogLevel::Error, "Kept cannot be closed because menu stack is empty"));
  EXPECT_TRUE(manager->menuStack.empty());
}

// The failure must come before anything changes: Instance stays null and the stack still holds
// just the main menu. The message has to name the screen type.
TEST_F(ShellMenuStack, ScreenWithoutTemplateFailsWithMissingReference) {
  try {
    Orphan::Show();
    FAIL() << "opened a screen without a template";
  } catch (const shell::MissingReferenceError& e) {
    EXPECT_NE(std::string(e.what()).find("Orphan"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Orphan::Instance, nullptr);
  EXPECT_EQ(Stack().size(), 1u);
}

TEST_F(ShellMenuStack, ClosedScreenIsDestroyedAtTheEndOfTheFrameOrKept) {
  Library::Show();
  // A Ref turns empty when its target is destroyed, so it can be tested after the step, where a
  // plain pointer would dangle. Kept below can use a plain pointer because closing does not
  // destroy it.
  engine::Ref<Library> library = Library::Instance;
  Library::Hide();
  EXPECT_EQ(Library::Instance, library.get());  // destruction is deferred
  app->Step();
  EXPECT_EQ(Library::Instance, nullptr);
  EXPECT_FALSE(library);

  Kept::Show();
  Kept* kept = Kept::Instance;
  EXPECT_EQ(kept->enables, 1);
  Kept::Hide();
  app->Step();
  EXPECT_EQ(Kept::Instance, kept);
  EXPECT_FALSE(Active(kept));
  Kept::Show();
  EXPECT_EQ(Kept::Instance, kept);
  // The same object is enabled a second time. A newly made screen would have counted from zero
  // again.
  EXPECT_EQ(kept->enables, 2);
  EXPECT_EQ(manager->Top(), kept);
}

// The closed popup still exists until the frame ends, but Show() must not bring it back. When the
// first one is then destroyed, it must leave Instance alone, as that already points to the second.
TEST_F(ShellMenuStack, ReopeningInTheFrameItClosedMakesAFreshScreen) {
  Popup::Show();
  engine::Ref<Popup> first = Popup::Instance;
  Popup::Hide();
  Popup::Show();
  ASSERT_NE(Popup::Instance, nullptr);
  EXPECT_NE(Popup::Instance, first.get());
  engine::Ref<Popup> second = Popup::Instance;
  app->Step();
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(Popup::Instance, second.get());
  EXPECT_EQ(manager->Top(), second.get());
  EXPECT_EQ(Stack().size(), 2u);
}

// Opening Kept again adds no second entry: main menu, Kept, Popup becomes main menu, Popup, Kept,
// still three. Hiding Kept therefore uncovers Popup.
TEST_F(ShellMenuStack, OpeningAScreenAlreadyOnTheStackMovesItToTheTop) {
  Kept::Show();
  Popup::Show();
  Kept::Show();
  EXPECT_EQ(Stack().size(), 3u);
  EXPECT_EQ(manager->Top(), Kept::Instance);
  Kept::Hide();
  EXPECT_EQ(manager->Top(), Popup::Instance);
  EXPECT_EQ(Stack().size(), 2u);
}

TEST_F(ShellMenuStack, BackKeyRunsTheTopScreensBackAction) {
  Library::Show();
  Popup::Show();
  app->BackKey();
  EXPECT_EQ(manager->Top(), Library::Instance);
  // Already null without a Step() here, although closing defers destruction: BackKey() runs the
  // frame itself.
  EXPECT_EQ(Popup::Instance, nullptr);
  app->BackKey();
  EXPECT_EQ(manager->Top(), shell::MainMenu::Instance);
  EXPECT_TRUE(Active(shell::MainMenu::Instance));
  EXPECT_FALSE(engine::App::QuitRequested());  // only the main menu's back action quits
  app->BackKey();
  EXPECT_TRUE(engine::App::QuitRequested());
  // The quit is only a request, and the main menu stays open on the stack.
  EXPECT_EQ(manager->Top(), shell::MainMenu::Instance);
}

// Screens are children of the manager's element, so destroying it takes the main menu along. Both
// Instance pointers must be null afterwards, or the next manager would start with stale ones.
TEST_F(ShellMenuStack, DestroyedManagerResetsInstance) {
  manager->element()->Destroy();
  app->Step();
  EXPECT_EQ(MenuManager::Instance, nullptr);
  EXPECT_EQ(shell::MainMenu::Instance, nullptr);
}

}  // namespace
