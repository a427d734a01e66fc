/*
 * Keeps app-wide settings in file-scope variables behind free functions: quitting only raises a
 * flag to be polled, and loading a group hands its name to an installed callback.
 */
#include "engine/App.h"

#include <vector>

#include "engine/BackgroundWriter.h"

namespace engine {
namespace App {

namespace {
int g_targetFps = 60;
bool g_quit = false;
std::string g_activeGroup = "MainMenu";
GroupLoader g_loader;

// Built on first use, so static initializers in other files can register resets in whatever order
// they run.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

void SetTargetFrameRate(int fps) { g_targetFps = fps; }
int TargetFrameRate() { return g_targetFps; }

void Quit() { g_quit = true; }
bool QuitRequested() { return g_quit; }
void ResetQuit() { g_quit = false; }

Event<>& GoingAway() {
  static Event<> event;
  return event;
}

void GoAway() {
  // Listeners go first, so the saves they submit are queued before Drain starts to wait.
  GoingAway().Invoke();
  BackgroundWriter::Drain(BackgroundWriter::DRAIN_SECONDS);
}

const std::string& ActiveScreenGroup() { return g_activeGroup; }

void LoadScreenGroup(const std::string& name) {
  // Set first, so a loader that asks ActiveScreenGroup already gets the new name.
  g_activeGroup = name;
  if (g_loader) g_loader(name);
}

void SetScreenGroupLoader(GroupLoader loader) { g_loader = std::move(loader); }
void SetActiveScreenGroup(const std::string& name) { g_activeGroup = name; }

}  // namespace App

void OnResetAppState(std::function<void()> reset) {
  if (reset) App::Resets().push_back(std::move(reset));
}

void ResetAppState() {
  auto& resets = App::Resets();
  // The list is kept for later calls. A reset must not register another while this runs: push_back
  // could invalidate the iterators.
  for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
  App::g_targetFps = 60;
  App::g_quit = false;
  App::g_activeGroup = "MainMenu";
  App::g_loader = nullptr;
  App::GoingAway().RemoveAllListeners();
}

}  // namespace engine
