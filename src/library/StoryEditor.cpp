/*
 * Edits one story in memory and writes it out as it changes and before it goes to the cast choice,
 * a scene, sharing or a film. Show loads the story, which saves it and builds a card for each
 * scene the store can supply; those cards lead on to OpenScene and DeleteScene. m_castOpen and
 * m_lastOpenedScene record which screen was opened, and OnEnable reads them on return to save what
 * changed there. m_sceneCards is kept in the order of the story's scenes, which renumbering after
 * a delete relies on.
 */
#include "library/StoryEditor.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "films/FilmMenu.h"
#include "grownups/StoryFileMenu.h"
#include "library/AssetBrowser.h"
#include "library/CardAnimations.h"
#include "library/CharacterSelect.h"
#include "library/Pictures.h"
#include "library/TrashMenu.h"
#include "playback/StoryPlayer.h"
#include "shell/ConfirmMenu.h"
#include "shell/SaveFailed.h"
#include "staging/SceneEditor.h"

namespace library {

using data::DataManager;

namespace {

// Gives the shared failure notice this screen's own message; callers can pass a save's result
// straight in.
void ShowIfSaveFailed(bool saved) { shell::ShowIfSaveFailed(saved, StoryEditor::SAVE_FAILED_MESSAGE); }

}  // namespace

void StoryEditor::Bind(const Parts& parts) {
  m_title = parts.title;
  m_starToggle = parts.starToggle;
  m_characterImages.assign(parts.characterImages.begin(), parts.characterImages.end());
  m_sceneFolder = parts.sceneFolder;
  m_sceneCardTemplate = parts.sceneCardTemplate;
}

std::string StoryEditor::SceneName(size_t index) { return "Scene " + std::to_string(index + 1); }

// The remembered scene belongs to the story shown before, so it is forgotten before the new one
// loads; otherwise a later return would save and redraw it.
void StoryEditor::Show(const data::StoryPtr& story) {
  Open();
  StoryEditor* screen = Instance;
  if (!screen) return;
  screen->m_lastOpenedScene.reset();
  screen->LoadStory(story);
}

// Also serves as the reload after the trash, so it clears the old cards itself. A null story is
// logged and leaves the screen as it was.
void StoryEditor::LoadStory(const data::StoryPtr& story) {
  if (!story) {
    engine::Log::Error("Story cannot be null");
    return;
  }
  DataManager* store = DataManager::Instance;
  if (!store) return;
  for (auto& card : m_sceneCards)
    if (card) card->element()->Destroy();
  m_sceneCards.clear();

  m_story = story;
  DataManager::OpenStory = story;
  ShowIfSaveFailed(store->SaveStory(story));
  // Title and star are set without notifying, so filling the screen does not run ConfirmName or
  // ToggleStarred and save again.
  if (m_title) m_title->SetTextWithoutNotify(story->name);
  if (m_starToggle) m_starToggle->SetIsOnWithoutNotify(story->starred);
  UpdateCharacterPictures();

  std::vector<size_t> missing;
  for (size_t i = 0; i < story->scenes.size(); ++i) {
    data::ScenePtr scene = store->GetScene(story->scenes[i]);
    if (!scene) {
      missing.push_back(i);
      continue;
    }
    scene->name = SceneName(i);
    MakeSceneCard(scene);
  }
  // Erased from the back so the remaining indexes stay right: with 1 and 3 missing, 3 goes first
  // and 1 still points at its entry. The other way round, 3 would have moved to 2.
  for (size_t k = missing.size(); k-- > 0;) story->scenes.erase(story->scenes.begin() + std::ptrdiff_t(missing[k]));
}

void StoryEditor::UpdateCharacterPictures() {
  if (m_story) ShowCharacterPictures(m_characterImages, *m_story);
}

// Returns null when there is no row, no store or no card from the template; callers that go on to
// open the scene check for it.
shell::FileIcon* StoryEditor::MakeSceneCard(const data::ScenePtr& scene) {
  DataManager* store = DataManager::Instance;
  if (!m_sceneFolder || !store) return nullptr;
  auto* card = m_sceneCardTemplate.InstantiateAs<shell::FileIcon>(m_sceneFolder.get());
  if (!card) return nullptr;
  card->SetName(scene->name);
  card->SetPicture(store->CreateSceneTexture(*scene));
  // The actions hold a Ref rather than the raw card, so they can tell when the card is gone.
  engine::Ref<shell::FileIcon> self = card;
  card->SetActions({.edit = [this, self, scene] { OpenScene(self, scene); },
                    .remove = [this, self, scene] { DeleteScene(self, scene); },
                    .select = [this, self, scene] { OpenScene(self, scene); }});
  if (card->DuplicateButton()) card->DuplicateButton()->element()->SetActive(false);
  card->SetSelectable(true);
  // Puts the card just before the row's last child. With two cards and the "+" card, the new one
  // makes four children, and 4 - 2 = 2 is its place, leaving "+" at 3.
  card->element()->SetSiblingIndex(m_sceneFolder->childCount() - 2);
  m_sceneCards.emplace_back(card);
  return card;
}

// Called before saving or leaving, so that a title still being typed is included. Without focus
// there is nothing to end, and the name was already taken by ConfirmName.
void StoryEditor::CommitTitle() {
  if (m_title && m_title->isFocused()) m_title->DeactivateInputField();  // its end of edit names the story
}

// Only a field that is empty or all spaces is refused; other text is stored as typed, with its
// outer spaces.
void StoryEditor::ConfirmName() {
  if (!m_story || !m_title) return;
  // An emptied field keeps the title the story had: its card needs one.
  if (m_title->text().find_first_not_of(' ') == std::string::npos) {
    m_title->SetTextWithoutNotify(m_story->name);
    return;
  }
  m_story->name = m_title->text();
  if (DataManager* store = DataManager::Instance) ShowIfSaveFailed(store->SaveStory(m_story));
}

void StoryEditor::ToggleStarred(bool on) {
  if (!m_story) return;
  m_story->starred = on;
  if (DataManager* store = DataManager::Instance) ShowIfSaveFailed(store->SaveStory(m_story));
}

// With no store or no story there is nothing to write, and true keeps callers from showing a
// failure. Ids without a scene in the table are skipped.
bool StoryEditor::SaveStoryAndScenes(const data::StoryPtr& story) {
  DataManager* store = DataManager::Instance;
  if (!store || !story) return true;
  // In the loop SaveScene stands left of &&, so the remaining scenes are still written after one
  // write has failed, while the result stays false.
  bool saved = store->SaveStory(story);
  for (const data::Guid& id : story->scenes)
    if (auto it = DataManager::sceneTable.find(id); it != DataManager::sceneTable.end())
      saved = store->SaveScene(*it->second) && saved;
  return saved;
}

void StoryEditor::EditCharacters() {
  if (!m_story) return;
  CommitTitle();
  if (DataManager* store = DataManager::Instance) ShowIfSaveFailed(store->SaveStory(m_story));
  // Set before the other screen opens, so the OnEnable that follows its closing knows to save the
  // scenes too.
  m_castOpen = true;
  CharacterSelect::Show(m_story, false);
}

void StoryEditor::AddNewScene() {
  DataManager* store = DataManager::Instance;
  if (!m_story || !store) return;
  CommitTitle();
  data::ScenePtr scene = store->CreateNewScene();
  // Taken before the scene joins the list: with two scenes the size is 2, which gives "Scene 3".
  scene->name = SceneName(m_story->scenes.size());
  // The story names the scene only once the scene is stored.
  if (!store->SaveScene(*scene)) {
    // Undoes the creation, so a scene that could not be stored does not linger in the table.
    DataManager::sceneTable.erase(scene->guid);
    ShowIfSaveFailed(false);
    return;
  }
  m_story->scenes.push_back(scene->guid);
  // The scene is stored and already listed in the story in memory, so it gets its card even though
  // the story's write failed. It is not opened, and the next successful save of the story records
  // it.
  if (!store->SaveStory(m_story)) {
    ShowIfSaveFailed(false);
    MakeSceneCard(scene);
    return;
  }
  // A new scene is made to be set up: it opens at once (on the background choice).
  if (shell::FileIcon* card = MakeSceneCard(scene)) OpenScene(card, scene);
}

// Shared by the edit and select actions and by AddNewScene.
void StoryEditor::OpenScene(engine::Ref<shell::FileIcon> card, const data::ScenePtr& scene) {
  DataManager* store = DataManager::Instance;
  if (!m_story || !store) return;
  CommitTitle();
  // The scene editor starts from what is stored: when that fails, the child stays here and
  // is told.
  const bool saved = store->SaveScene(*scene);
  // Both writes are attempted: the scene was saved above, and SaveStory stands first in the
  // condition.
  if (!store->SaveStory(m_story) || !saved) {
    ShowIfSaveFailed(false);
    return;
  }
  // Kept for OnEnable, which saves this scene and redraws this card on return.
  m_lastOpenedScene = SceneEntryPair{scene, card};
  DataManager::OpenScene = scene;
  if (!scene->background.IsEmpty()) {
    staging::SceneEditor::Show(m_story, scene);
    return;
  }
  // No background yet, so the library comes first, told through InitialSelection that this is the
  // first choice; OpenScene tells it which scene is meant.
  DataManager::InitialSelection = true;
  AssetBrowser::Show(data::FileType::Background);
}

void StoryEditor::DeleteScene(engine::Ref<shell::FileIcon> card, const data::ScenePtr& scene) {
  // The answer may come after this screen is gone, so the callback checks the Ref before touching
  // anything.
  engine::Ref<StoryEditor> self = this;
  // The scene as its card shows it.
  const shell::DialogPicture picture{card ? card->Picture() : nullptr, card ? card->Name() : std::string()};
  shell::ConfirmMenu::Show("Are you sure you want to delete this scene?", "Yes", "Cancel", [self, card, scene] {
    DataManager* store = DataManager::Instance;
    if (!self || !self->m_story || !store) return;
    // Into the trash, the story stored without the scene first; when that cannot be done both
    // stay as they are.
    if (!store->DeleteSceneFromStory(self->m_story, scene->guid)) {
      shell::ShowIfSaveFailed(false, shell::DELETE_FAILED_MESSAGE);
      return;
    }
    const data::StoryData& story = *self->m_story;
    auto& cards = self->m_sceneCards;
    // The card leaves the list at once, before its removal animation ends, so that cards and
    // scenes line up again for the renumbering.
    cards.erase(std::remove(cards.begin(), cards.end(), card), cards.end());
    if (card) self->StartRoutine(WaitForCardRemoval(card->element()));
    // Index i now means the same scene in both lists. Deleting "Scene 2" of three leaves the old
    // "Scene 3" at index 1, which becomes "Scene 2". The second bound guards against fewer cards
    // than scenes.
    for (size_t i = 0; i < story.scenes.size() && i < cards.size(); ++i) {
      const std::string name = SceneName(i);
      if (cards[i]) cards[i]->SetName(name);
      if (data::ScenePtr s = store->GetScene(story.scenes[i])) s->name = name;
    }
    // The deleted scene must not be saved or redrawn by the next OnEnable.
    if (self->m_lastOpenedScene && self->m_lastOpenedScene->sceneData == scene) self->m_lastOpenedScene.reset();
  }, {picture});
}

// The story's guid limits the trash to its own scenes. On the callback the whole row is rebuilt,
// since a restored scene shifts the places and names of those after it.
void StoryEditor::OpenTrash() {
  if (!m_story) return;
  engine::Ref<StoryEditor> self = this;
  TrashMenu::Show(
      data::TrashKind::Scene,
      [self] {
        if (self && self->m_story) self->LoadStory(self->m_story);
      },
      m_story->guid);
}

void StoryEditor::PlayStory() {
  if (m_story) playback::StoryPlayer::Show(m_story, nullptr);
}

// The typed title is taken in first, then saved, and a failed save stops the sharing. Without a
// store the save is skipped and the story is still shared.
void StoryEditor::ShareStory() {
  if (!m_story) return;
  CommitTitle();
  DataManager* store = DataManager::Instance;
  if (store && !store->SaveStory(m_story)) {
    ShowIfSaveFailed(false);
    return;
  }
  grownups::StoryFileMenu::ShareStory(*m_story);
}

// Same order as ShareStory: title, save, then the offer, which is left out when the save fails.
void StoryEditor::MakeFilm() {
  if (!m_story) return;
  CommitTitle();
  DataManager* store = DataManager::Instance;
  if (store && !store->SaveStory(m_story)) {
    ShowIfSaveFailed(false);
    return;
  }
  films::FilmMenu::Offer(m_story);
}

void StoryEditor::OnBackPressed() {
  CommitTitle();
  DataManager* store = DataManager::Instance;
  // The result is held until after Close; a missing story or store counts as saved, so no message
  // appears.
  const bool saved = !m_story || !store || store->SaveStory(m_story);
  Close();
  ShowIfSaveFailed(saved);  // over the screen below
}

void StoryEditor::OnEnable() {
  // Subscribed before the check for a story, because one may be loaded later in the same showing;
  // the callback reads m_story when it runs. OnDisable drops the subscription, so a hidden editor
  // does not save.
  m_away = engine::App::GoingAway().Subscribe([this] {
    CommitTitle();
    ShowIfSaveFailed(SaveStoryAndScenes(m_story));
  });
  if (!m_story) return;
  DataManager* store = DataManager::Instance;
  UpdateCharacterPictures();
  if (m_castOpen) {
    // The cast choice changes the story and its scenes in memory only.
    m_castOpen = false;
    ShowIfSaveFailed(SaveStoryAndScenes(m_story));
  }
  if (m_lastOpenedScene) {
    const SceneEntryPair& opened = *m_lastOpenedScene;
    // The card may have been destroyed or the scene dropped from the table while another screen
    // was open; saving it then would write a scene the story no longer shows.
    if (!opened.fileIcon || !opened.sceneData || !DataManager::sceneTable.count(opened.sceneData->guid)) {
      m_lastOpenedScene.reset();
      return;
    }
    // The scene editor's back key leaves its changes in memory: they are kept now.
    if (store) {
      ShowIfSaveFailed(store->SaveScene(*opened.sceneData));
      // The picture is made from the scene in memory, so the card shows the edits even when the
      // write failed.
      opened.fileIcon->SetPicture(store->CreateSceneTexture(*opened.sceneData));
    }
  }
}

}  // namespace library
