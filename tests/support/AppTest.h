#pragma once
// The whole app in a headless engine: the asset store, the screen manager with every template
// and the main menu, one frame stepped. Screens are driven through their real controls: find
// an element by name under the top screen and tap it.
//
//   class MyTest : public testing_support::AppTest {};
//   TEST_F(MyTest, X) { Tap("StoriesButton"); Step(); ... }
//
// Override Options() for another window size (screenshots). Set-up and tear-down both call
// engine::ResetAppState(), so class-wide state (the store and its open-document fields, screen
// instances, the quit request, the screen group) never leaks from one test into the next; a
// new class-wide state registers its reset with engine::OnResetAppState when first set up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Element.h"
#include "engine/Engine.h"
#include "support/HeadlessApp.h"

namespace shell {
class MenuManager;
template <class T>
class Menu;
}  // namespace shell

namespace testing_support {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  virtual engine::EngineOptions Options() const { return HeadlessApp::DefaultOptions(); }

  HeadlessApp& app() { return *m_app; }
  engine::LogCapture& log() { return m_app->log(); }
  void Step(int frames = 1) { m_app->Step(frames); }
  void StepSeconds(double seconds) { m_app->StepSeconds(seconds); }
  void Tap(float x, float y) { m_app->Tap(x, y); }
  void Tap(const engine::Element* element);
  // Taps the element of that name under the top screen; fails the test when there is none.
  void Tap(const std::string& name);
  void BackKey() { m_app->BackKey(); }
  // A new run of the app on the same data folder: the engine and the store end (nothing is
  // saved on the way out) and start again, back on the main menu.
  void Restart();
  // Writes a screenshot to ShotPath(name) and fails the test when it could not.
  void Shot(const std::string& name);
  // Every file changed from now on (written, deleted, moved, a folder made), by its name.
  void RecordChanges();
  const std::vector<std::string>& ChangedFiles() const { return m_changes; }

  static shell::MenuManager* Manager();
  static shell::Menu<void>* TopScreen();
  static engine::Element* TopScreenElement();
  static int StackSize();

  // The element of that name: `root` itself or its first descendant depth-first (inactive ones
  // included), or null.
  static engine::Element* FindElement(engine::Element* root, const std::string& name);
  // Under the top screen.
  static engine::Element* Find(const std::string& name);
  template <class C>
  static C* FindComponent(const std::string& name) {
    engine::Element* e = Find(name);
    return e ? e->GetComponent<C>() : nullptr;
  }

 private:
  std::unique_ptr<HeadlessApp> m_app;
  std::vector<std::string> m_changes;
};

// Options for a window of the given size (screenshots at real resolutions).
engine::EngineOptions WindowOptions(int width, int height);

// How many dots a text field's room-left pill shows (one per tenth of the room left).
inline int RoomDotsShown(const engine::Element* room) {
  int n = 0;
  for (auto& socket : room->children())
    if (const engine::Element* dot = socket->Find("Dot")) n += dot->activeSelf() ? 1 : 0;
  return n;
}

}  // namespace testing_support
