#pragma once
// Application-wide services: the target frame rate, quitting, the going-away event, and screen
// groups (the unit of content the engine loads by name). The app has one screen group; loading
// a group by name runs the loader that the app installs, which re-creates that group's content.
#include <functional>
#include <string>

#include "engine/Event.h"

namespace engine {
namespace App {

void SetTargetFrameRate(int fps);
int TargetFrameRate();  // 60 unless set

void Quit();
bool QuitRequested();
void ResetQuit();  // tests, and the browser build (a page cannot close itself)

// Raised when the app is going away or to the background: the window is closed, the platform
// is about to send it to the background or to end it. The app may get no more frames, so an
// open editor saves what it holds here. Subscribe while shown and keep the Subscription:
//   m_away = engine::App::GoingAway().Subscribe([this] { Save(); });
Event<>& GoingAway();
// Raises GoingAway, then waits (at most BackgroundWriter::DRAIN_SECONDS) until what it saved is
// on the disk: the process may end at any moment after.
void GoAway();

const std::string& ActiveScreenGroup();
// Makes `name` the active group and runs the installed loader for it (if any).
void LoadScreenGroup(const std::string& name);
using GroupLoader = std::function<void(const std::string& name)>;
void SetScreenGroupLoader(GroupLoader loader);
// Sets the active group's name without loading (start-up, tests).
void SetActiveScreenGroup(const std::string& name);

}  // namespace App

// Class-wide state (single instances, hand-over fields between screens, the quit request, the
// active screen group) goes back to its start in one call, so a test begins where the app
// begins. Each such state registers its reset once, when it is first set up; ResetAppState
// runs every registered reset, newest first, then resets App's own state.
void OnResetAppState(std::function<void()> reset);
void ResetAppState();

}  // namespace engine
