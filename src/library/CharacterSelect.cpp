/*
 * Shows the open story's cast as a row of cards and changes that cast in memory. Showing the
 * screen takes the story from DataManager::OpenStory and rebuilds the row through LoadStory, which
 * fills two lists kept in step by index: the cards and their character ids. Adding or replacing
 * writes a slot number to DataManager::CharacterIndex and hands over to the AssetBrowser, while
 * removing edits the story, both lists and the scenes here. ShowControls has to run after a change
 * of mode or cast size, since the Finished and add buttons depend on both.
 */
#include "library/CharacterSelect.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "library/AssetBrowser.h"
#include "library/CardAnimations.h"
#include "library/CharacterEditor.h"
#include "library/Pictures.h"
#include "library/StoryEditor.h"
#include "shell/ConfirmMenu.h"
#include "shell/MessageMenu.h"
#include "shell/SaveFailed.h"

namespace library {

using data::DataManager;

namespace {

// What a refusal to remove or replace a character shows: it, then the scenes it stands in.
std::vector<shell::DialogPicture> Blocked(const data::StoryData& story, const data::Guid& character) {
  std::vector<shell::DialogPicture> pictures{CharacterPicture(character)};
  // The scenes come in a vector made for this call, so their pictures can be moved out of it.
  for (shell::DialogPicture& scene : ScenesWithCharacter(story, character)) pictures.push_back(std::move(scene));
  return pictures;
}

}  // namespace

void CharacterSelect::Bind(const Parts& parts) {
  m_finishedButton = parts.finishedButton;
  m_fileCardTemplate = parts.fileCardTemplate;
  m_folderTransform = parts.folderTransform;
  m_addButton = parts.addButton;
}

// DataManager::OpenStory must be set before this call, because opening reads the story from there.
void CharacterSelect::Show(const data::StoryPtr&, bool initialSelect) {
  Open();
  CharacterSelect* screen = Instance;
  if (!screen) return;
  // Opening loaded the cards before the mode was known: the controls follow the mode now.
  screen->m_initialSelect = initialSelect;
  screen->ShowControls();
  // A new story starts with choosing its first character.
  if (initialSelect && screen->m_story && screen->m_story->characters.empty()) screen->AddCharacter();
}

// A scene can hold an actor record whose inScene is false; that does not count as placed. Scene
// ids without an entry in the scene table are passed over.
bool CharacterSelect::InStoryScenes(const data::StoryData& story, const data::Guid& character) {
  DataManager* store = DataManager::Instance;
  if (!store) return false;
  for (const data::Guid& id : story.scenes) {
    auto it = DataManager::sceneTable.find(id);
    if (it == DataManager::sceneTable.end()) continue;
    const data::ActorData* actor = it->second->actorData.Find(character);
    if (actor && actor->inScene) return true;
  }
  return false;
}

// Rebuilding on each showing lets the row follow what changed while another screen was in front.
// Children without a FileIcon stay in the row.
void CharacterSelect::OnEnable() {
  m_story = DataManager::OpenStory;
  // Every card goes, one still leaving (its animation stopped when the screen was covered) too.
  if (m_folderTransform)
    for (const auto& child : m_folderTransform->children())
      if (child->GetComponent<shell::FileIcon>()) child->Destroy();
  m_charFiles.clear();
  m_charIds.clear();
  LoadStory();
  // The cast of a stored story changes in memory here; it is written when the app goes away.
  m_away = engine::App::GoingAway().Subscribe([this] {
    // A story that is not in the story table, as one still being created may be, is not written.
    if (m_story && DataManager::storyTable.count(m_story->guid))
      shell::ShowIfSaveFailed(StoryEditor::SaveStoryAndScenes(m_story), StoryEditor::SAVE_FAILED_MESSAGE);
  });
}

void CharacterSelect::ShowControls() {
  if (!m_story) return;
  const size_t count = m_story->characters.size();
  // Finished needs the initial selection and at least one character, so a new story cannot go on
  // to its editor with an empty cast.
  if (m_finishedButton) m_finishedButton->element()->SetActive(m_initialSelect && count >= 1);
  if (m_addButton) m_addButton->SetActive(count < size_t(data::MAX_STORY_CHARACTERS));
}

void CharacterSelect::LoadStory() {
  if (!m_story) {
    engine::Log::Error("Story cannot be null");
    return;
  }
  DataManager* store = DataManager::Instance;
  if (!store || !m_folderTransform) return;
  // A character that cannot be found gets no card but keeps its slot in the story. With a cast of
  // A, B, C and B missing, C is card 1 but slot 2, so a card's index must not be used as a slot.
  for (const data::Guid& id : m_story->characters) {
    data::CharacterPtr character = store->GetCharacter(id);
    if (!character) {
      engine::Log::Warning("Failed to load character");
      continue;
    }
    auto* card = m_fileCardTemplate.InstantiateAs<shell::FileIcon>(m_folderTransform.get());
    if (!card) continue;
    // Moves the new card to just before the row's last child. For the first card beside that child
    // the count is 2 and the index 0; for the second they are 3 and 1, which keeps the cards in
    // cast order.
    card->element()->SetSiblingIndex(m_folderTransform->childCount() - 2);
    card->SetPicture(FirstFrame(id));
    card->SetName(character->name);
    if (card->DuplicateButton()) card->DuplicateButton()->element()->SetActive(false);
    card->SetSelectable(true);
    // The remove action keeps a Ref rather than the bare pointer, as the card may be gone by the
    // time the question is answered.
    engine::Ref<shell::FileIcon> self = card;
    card->SetActions({.edit = [id] { CharacterEditor::Show(id); },
                      .remove = [this, self, id] { Remove(self, id); },
                      .select = [this, id] { Replace(id); }});
    // CharacterEditor refuses to load a built-in character, so its card offers no edit button.
    if (store->IsCharacterPremade(id) && card->EditButton()) card->EditButton()->element()->SetActive(false);
    m_charFiles.emplace_back(card);
    m_charIds.push_back(id);
  }
  ShowControls();
}

void CharacterSelect::ShowAlreadyInCast(const data::Guid& character) {
  for (size_t i = 0; i < m_charFiles.size(); ++i) {
    shell::FileIcon* card = m_charFiles[i].get();
    if (!card || m_charIds[i] != character) continue;
    card->SetSelected(true);
    engine::Tweens::PunchScale(card->element(), {ALREADY_PUNCH, ALREADY_PUNCH, 0}, ALREADY_PUNCH_TIME, 4, 0.5f);
  }
}

// The answer may come after this screen has closed, so the question holds the story itself and
// looks the slot up again.
void CharacterSelect::Replace(const data::Guid& character) {
  if (!m_story) return;
  if (InStoryScenes(*m_story, character)) {
    shell::MessageMenu::Show("Cannot replace character that is in a scene.", "OK", Blocked(*m_story, character));
    return;
  }
  data::StoryPtr story = m_story;
  shell::ConfirmMenu::Show("Are you sure you want to replace this character?", "Yes", "Cancel", [story, character] {
    // The slot the character holds now: removing an earlier character moves it down.
    auto it = std::find(story->characters.begin(), story->characters.end(), character);
    if (it == story->characters.end()) return;
    // In a cast of A, B, C, replacing B gives index 1.
    DataManager::CharacterIndex = int(it - story->characters.begin());
    AssetBrowser::Show(data::FileType::Character);
  }, {CharacterPicture(character)}, shell::DialogMark::Swap);
}

// The index is one past the last character, 2 for a cast of two, which stands for a new slot. The
// limit on the cast is not checked here: ShowControls hides the button once it is reached.
void CharacterSelect::AddCharacter() {
  if (!m_story) return;
  DataManager::CharacterIndex = int(m_story->characters.size());
  AssetBrowser::Show(data::FileType::Character);
}

void CharacterSelect::Remove(engine::Ref<shell::FileIcon> card, const data::Guid& character) {
  if (!m_story) return;
  if (InStoryScenes(*m_story, character)) {
    shell::MessageMenu::Show("Cannot remove character that is in a scene.", "OK", Blocked(*m_story, character));
    return;
  }
  // With the screen gone before the answer, the Ref is empty and nothing is removed.
  engine::Ref<CharacterSelect> self = this;
  shell::ConfirmMenu::Show("Are you sure you want to remove this character from the story?", "Yes", "Cancel",
                           [self, card, character] {
                             if (!self || !self->m_story) return;
                             data::StoryData& story = *self->m_story;
                             story.characters.erase(std::remove(story.characters.begin(), story.characters.end(), character),
                                                    story.characters.end());
                             auto& cards = self->m_charFiles;
                             auto& ids = self->m_charIds;
                             // Both lists lose the same index, or later cards would be paired with
                             // the wrong ids. Going from the back keeps the indices still to be
                             // visited valid.
                             for (size_t i = cards.size(); i-- > 0;)
                               if (cards[i] == card) {
                                 cards.erase(cards.begin() + long(i));
                                 ids.erase(ids.begin() + long(i));
                               }
                             // The card has already left the lists, so ShowAlreadyInCast cannot
                             // pick it while it shrinks away.
                             if (card) self->StartRoutine(WaitForCardRemoval(card->element()));
                             // The check before the question only rules out actors standing in a
                             // scene; records with inScene false can remain and go here.
                             if (DataManager* store = DataManager::Instance) store->RemoveCharacterFromAllScenes(story, character);
                             self->ShowControls();
                           },
                           {CharacterPicture(character)});
}

void CharacterSelect::FinishedPressed() {
  if (!m_initialSelect) {
    Close();
    return;
  }
  m_initialSelect = false;
  // Closing wakes the main menu beneath, which clears the open story: the editor gets the
  // story this screen holds.
  data::StoryPtr story = m_story;
  Close();
  StoryEditor::Show(story);
}

void CharacterSelect::BackPressed() {
  if (!m_initialSelect) {
    Close();
    return;
  }
  // The story begun so far, its cast chosen, goes.
  std::vector<shell::DialogPicture> pictures;
  // Without characters the story's picture would be entirely see-through, so the question is then
  // asked without one.
  if (m_story && !m_story->characters.empty()) pictures.push_back(StoryCardPicture(*m_story));
  shell::ConfirmMenu::Show("Are you sure you want to cancel story creation?", "Yes", "No", [] { Close(); }, pictures);
}

}  // namespace library
