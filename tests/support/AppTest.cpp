/*
 * Runs the app without a window for tests: each start sets the clear colours, starts the content
 * and steps one frame, so a test begins with a built screen. Lookups and taps by name go through
 * the manager's top screen, and yield null or a failed assertion when there is none.
 */
#include "support/AppTest.h"

#include "engine/Files.h"

#include "content/AppContent.h"
#include "content/Theme.h"
#include "data/DataManager.h"
#include "engine/App.h"
#include "shell/MainMenu.h"
#include "shell/Menu.h"
#include "shell/MenuManager.h"

namespace testing_support {

void AppTest::SetUp() {
  engine::ResetAppState();
  m_app = std::make_unique<HeadlessApp>(Options());
  m_app->engine().SetClearColors(content::Theme::MARGIN, content::Theme::BACKDROP);  // as the app does
  content::StartApp();
  Step();
}

// Repeats the set-up after the engine restart but without ResetAppState or a fresh HeadlessApp, so
// m_app stays the same object.
void AppTest::Restart() {
  m_app->Restart();
  m_app->engine().SetClearColors(content::Theme::MARGIN, content::Theme::BACKDROP);
  content::StartApp();
  Step();
}

void AppTest::TearDown() {
  // The hook from RecordChanges holds this fixture's pointer, so it must be gone before the
  // fixture is.
  engine::Files::SetChangeHook(nullptr);
  // The tree (screens, manager) goes with the engine; the store outlives it, as in a run, and
  // goes with the rest of the class-wide state.
  m_app.reset();
  engine::ResetAppState();
}

void AppTest::RecordChanges() {
  m_changes.clear();
  // Keeps what follows the last slash: "a/b.txt" gives "b.txt". Without a slash, npos + 1 wraps to
  // 0 and the whole path stays.
  engine::Files::SetChangeHook([this](const std::string& path) { m_changes.push_back(path.substr(path.find_last_of('/') + 1)); });
}

void AppTest::Tap(const engine::Element* element) {
  ASSERT_NE(element, nullptr);
  m_app->Tap(element);
}

// A failed ASSERT returns from this method only; the calling test runs on.
void AppTest::Tap(const std::string& name) {
  engine::Element* e = Find(name);
  ASSERT_NE(e, nullptr) << "no element named " << name << " on the top screen";
  ASSERT_TRUE(e->activeInHierarchy()) << name << " is not active";
  m_app->Tap(e);
}

void AppTest::Shot(const std::string& name) {
  const std::string path = ShotPath(name);
  EXPECT_TRUE(m_app->Screenshot(path)) << path;
}

shell::MenuManager* AppTest::Manager() { return shell::MenuManager::Instance; }

shell::Menu<void>* AppTest::TopScreen() { return Manager() ? Manager()->Top() : nullptr; }

engine::Element* AppTest::TopScreenElement() {
  shell::Menu<void>* top = TopScreen();
  return top ? top->element() : nullptr;
}

int AppTest::StackSize() {
  if (!Manager()) return 0;
  int n = 0;
  // Null slots in the stack are not counted: three entries with one null give 2.
  for (auto& m : Manager()->menuStack) n += m ? 1 : 0;
  return n;
}

engine::Element* AppTest::FindElement(engine::Element* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  return root->FindDeep(name);
}

engine::Element* AppTest::Find(const std::string& name) { return FindElement(TopScreenElement(), name); }

engine::EngineOptions WindowOptions(int width, int height) {
  engine::EngineOptions options = HeadlessApp::DefaultOptions();
  options.windowWidth = width;
  options.windowHeight = height;
  return options;
}

}  // namespace testing_support
