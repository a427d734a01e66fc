#include "engine/App.h"

namespace engine {
namespace App {

namespace {
int g_targetFps = 60;
bool g_quit = false;
std::string g_activeGroup = "MainMenu";
GroupLoader g_loader;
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

const std::string& ActiveScreenGroup() { return g_activeGroup; }

void LoadScreenGroup(const std::string& name) {
  g_activeGroup = name;
  if (g_loader) g_loader(name);
}

void SetScreenGroupLoader(GroupLoader loader) { g_loader = std::move(loader); }
void SetActiveScreenGroup(const std::string& name) { g_activeGroup = name; }

}  // namespace App
}  // namespace engine
