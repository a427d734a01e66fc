// Screen groups: going to one, going back, and the history.
#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Log.h"

namespace data {

using engine::Log::Info;
using engine::Log::Warning;

// Prints the newest entry first: after going to A and then B, the line reads "scenes: B A ".
void DataManager::LogSceneStack() const {
  std::string line = "scenes: ";
  for (auto it = sceneStack.rbegin(); it != sceneStack.rend(); ++it) line += *it + " ";
  Info(line);
}

void DataManager::GotoScene(const std::string& scene) {
  sceneStack.push_back(scene);
  engine::App::LoadScreenGroup(scene);
  LogSceneStack();
}

// Needs two entries, so that one is left to load after the pop.
void DataManager::GoBack() {
  if (sceneStack.size() < 2) {
    Warning("Can't go back anymore!");
    return;
  }
  // The top is popped only if it is the group on screen. With [A, B] and B showing, A is loaded.
  // If a group outside the history is showing, B is loaded and the history stays as it is.
  if (engine::App::ActiveScreenGroup() == sceneStack.back()) sceneStack.pop_back();
  engine::App::LoadScreenGroup(sceneStack.back());
  LogSceneStack();
}

// Changes the history alone and loads nothing.
void DataManager::PopScene() {
  if (!sceneStack.empty()) sceneStack.pop_back();
}

void DataManager::ClearSceneStack() { sceneStack.clear(); }

void DataManager::GotoCharacterBrowse() {
  // Both browse functions open the same group, so the file type must be set before it loads.
  OpenFileType = FileType::Character;
  GotoScene(SCENE_ASSET_BROWSE);
}

void DataManager::GotoBackgroundBrowse() {
  OpenFileType = FileType::Background;
  GotoScene(SCENE_ASSET_BROWSE);
}

void DataManager::GotoStoryBrowse() { GotoScene(SCENE_STORY_BROWSE); }

void DataManager::GotoStoryEditor() {
  InitialSelection = false;
  GotoScene(SCENE_STORY_EDITOR);
}

void DataManager::GotoNewStory() {
  // The new story is in no table or list until SaveStory registers it.
  OpenStory = NewStory();
  InitialSelection = true;
  GotoScene(SCENE_CHARACTER_SELECT);
}

}  // namespace data
