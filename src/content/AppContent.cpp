#include "content/AppContent.h"

#include "content/CodeEditorTemplate.h"
#include "content/BackgroundEditorTemplate.h"
#include "content/DialogTemplates.h"
#include "content/MainMenuTemplate.h"
#include "content/PixelEditorTemplate.h"
#include "content/PremadeCharacters.h"
#include "content/SceneEditorTemplate.h"
#include "content/StoryPlayerTemplate.h"
#include "content/TileEditorTemplate.h"
#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Engine.h"
#include "shell/MenuManager.h"

namespace content {

namespace {

// Every screen template, in the manager's declaration order.
void SetTemplates(shell::MenuManager& m) {
  m.MainMenuTemplate = MainMenuTemplate();
  m.ConfirmMenuTemplate = ConfirmMenuTemplate();
  m.MessageMenuTemplate = MessageMenuTemplate();
  m.PixelEditorTemplate = PixelEditorTemplate();
  m.SceneEditorTemplate = SceneEditorTemplate();
  m.CodeEditorTemplate = CodeEditorTemplate();
  m.BackgroundEditorTemplate = BackgroundEditorTemplate();
  m.TileEditorTemplate = TileEditorTemplate();
  m.StoryPlayerTemplate = StoryPlayerPrefab();
  m.ColorSelectTemplate = ColorSelectTemplate();
}

}  // namespace

void RebuildScreens() {
  if (shell::MenuManager* old = shell::MenuManager::Instance) old->element()->Destroy();
  shell::MenuManager::Create(engine::Engine::Instance().Root(), SetTemplates);
}

void ShowFirstFrame() {
  engine::Engine& engine = engine::Engine::Instance();
  if (!engine.DrawsFrames()) return;
  engine::Element* first = engine.Root()->AddChild(FirstFrameTemplate());
  engine.Draw();
  first->Destroy();  // goes at the end of the first frame, under the main menu till then
}

void StartApp() {
  if (!data::DataManager::Instance) {
    ShowFirstFrame();
    data::DataManager::Create(DefaultCharacter(), PremadeCharacters());
  }
  engine::App::SetScreenGroupLoader([](const std::string&) { RebuildScreens(); });
  RebuildScreens();
}

}  // namespace content
