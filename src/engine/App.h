#pragma once
// Application-wide services: the target frame rate, quitting, and screen groups (the unit of
// content the engine loads by name). The app has one screen group; loading a group by name runs
// the loader that the app installs, which re-creates that group's content.
#include <functional>
#include <string>

namespace engine {
namespace App {

void SetTargetFrameRate(int fps);
int TargetFrameRate();  // 60 unless set

void Quit();
bool QuitRequested();
void ResetQuit();  // tests, and the browser build (a page cannot close itself)

const std::string& ActiveScreenGroup();
// Makes `name` the active group and runs the installed loader for it (if any).
void LoadScreenGroup(const std::string& name);
using GroupLoader = std::function<void(const std::string& name)>;
void SetScreenGroupLoader(GroupLoader loader);
// Sets the active group's name without loading (start-up, tests).
void SetActiveScreenGroup(const std::string& name);

}  // namespace App
}  // namespace engine
