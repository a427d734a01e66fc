/*
 * Brings the app up: a first picture, then the asset store, then the screen manager with its
 * templates. StartApp sets the order, and RebuildScreens is both its last step and what the
 * screen-group loader runs later. The store comes before the screens because some templates, the
 * sound popup's among them, read it while they build their elements.
 */
#include "content/AppContent.h"

#include "content/AssetBrowserTemplate.h"
#include "content/BackgroundEditorTemplate.h"
#include "content/CharacterEditorTemplate.h"
#include "content/CharacterSelectTemplate.h"
#include "content/CodeEditorTemplate.h"
#include "content/DialogTemplates.h"
#include "content/FilmTemplates.h"
#include "content/GrownUpsTemplates.h"
#include "content/MainMenuTemplate.h"
#include "content/PixelEditorTemplate.h"
#include "content/RecorderTemplate.h"
#include "content/PremadeCharacters.h"
#include "content/SceneEditorTemplate.h"
#include "content/StoryBrowserTemplate.h"
#include "content/StoryEditorTemplate.h"
#include "content/StoryPlayerTemplate.h"
#include "content/TileEditorTemplate.h"
#include "content/TrashTemplate.h"
#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Engine.h"
#include "shell/MenuManager.h"

namespace content {

namespace {

// Every screen template, in the manager's declaration order.
void SetTemplates(shell::MenuManager& m) {
  // RebuildScreens hands this function to the manager's Create, so each new manager gets a fresh
  // set of templates. A new screen needs its line here as well as its field in the manager.
  m.MainMenuTemplate = MainMenuTemplate();
  m.ConfirmMenuTemplate = ConfirmMenuTemplate();
  m.MessageMenuTemplate = MessageMenuTemplate();
  m.CharacterSelectTemplate = CharacterSelectTemplate();
  m.AssetBrowseMenuTemplate = AssetBrowserTemplate();
  m.StoryBrowseTemplate = StoryBrowserTemplate();
  m.CharacterEditorTemplate = CharacterEditorTemplate();
  m.PixelEditorTemplate = PixelEditorTemplate();
  m.BackgroundEditorTemplate = BackgroundEditorTemplate();
  m.TileEditorTemplate = TileEditorTemplate();
  m.StoryEditorTemplate = StoryEditorTemplate();
  m.SceneEditorTemplate = SceneEditorTemplate();
  m.CodeEditorTemplate = CodeEditorTemplate();
  m.StoryPlayerTemplate = StoryPlayerPrefab();
  m.ColorSelectTemplate = ColorSelectTemplate();
  m.TrashMenuTemplate = TrashMenuTemplate();
  m.GrownUpCheckTemplate = GrownUpCheckTemplate();
  m.GrownUpsCornerTemplate = GrownUpsCornerTemplate();
  m.StoryFileMenuTemplate = StoryFileMenuTemplate();
  m.FilmMenuTemplate = FilmMenuTemplate();
  m.NoticesMenuTemplate = NoticesMenuTemplate();
  m.RecorderMenuTemplate = RecorderMenuTemplate();
}

}  // namespace

void RebuildScreens() {
  // On the first start there is no manager to remove. Later the old one still exists while the new
  // one is built beside it, as its element goes at the end of the frame.
  if (shell::MenuManager* old = shell::MenuManager::Instance) old->element()->Destroy();
  shell::MenuManager::Create(engine::Engine::Instance().Root(), SetTemplates);
}

void ShowFirstFrame() {
  engine::Engine& engine = engine::Engine::Instance();
  if (!engine.DrawsFrames()) return;
  engine::Element* first = engine.Root()->AddChild(FirstFrameTemplate());
  // Drawn by hand, because StartApp goes straight on to creating the store.
  engine.Draw();
  first->Destroy();  // goes at the end of the first frame, under the main menu till then
}

void StartApp() {
  // With a store already there, a second start skips the first picture too and only rebuilds the
  // screens.
  if (!data::DataManager::Instance) {
    ShowFirstFrame();
    data::DataManager::Create(DefaultCharacter(), PremadeCharacters());
  }
  // The group's name is ignored: whichever is asked for, the same screens are built.
  engine::App::SetScreenGroupLoader([](const std::string&) { RebuildScreens(); });
  RebuildScreens();
}

}  // namespace content
