/*
 * Shows a row of cards for the characters, backgrounds or sounds the player made, with the
 * built-in characters and backgrounds after them, and lets the player edit, copy, delete or choose
 * one. DataManager's static fields steer it: OpenFileType picks the kind, and an open story or
 * scene turns the character or background cards into choices. Show sets the kind and LoadAssets
 * rebuilds the row; each card then carries callbacks into the create, edit, select and delete
 * methods below. Cards arrive and leave in routines, so a card is held by a Ref that is tested
 * again after a wait. OnEnable brings the row up to date after another screen covered it, and
 * OnDisable completes whatever was still moving.
 */
#include "library/AssetBrowser.h"

#include <algorithm>
#include <cmath>

#include "data/DataManager.h"
#include "draw/BackgroundEditor.h"
#include "draw/PixelEditor.h"
#include "engine/Audio.h"
#include "engine/LayoutGroup.h"
#include "engine/Tween.h"
#include "library/CardAnimations.h"
#include "library/CharacterEditor.h"
#include "library/CharacterSelect.h"
#include "library/Pictures.h"
#include "library/RowCulling.h"
#include "library/TrashMenu.h"
#include "recorder/RecorderMenu.h"
#include "shell/ConfirmMenu.h"
#include "shell/MessageMenu.h"
#include "shell/SaveFailed.h"
#include "staging/SceneEditor.h"

namespace library {

using data::DataManager;
using data::FileType;

void AssetBrowser::Bind(const Parts& parts) {
  m_headerText = parts.headerText;
  m_folderTransform = parts.folderTransform;
  m_fileTemplate = parts.fileTemplate;
  m_scrollRect = parts.scrollRect;
  m_blocker = parts.blocker;
  m_headerIcons.assign(parts.headerIcons.begin(), parts.headerIcons.end());
  m_leaving.SetBlocker(m_blocker.get());
}

// Open comes first because Instance is read after it; with no instance, nothing is changed.
// LoadAssets reads OpenFileType, so the kind has to be set before that call. The last edited card
// is forgotten since it belonged to the row just replaced, and OnEnable must not refresh it.
void AssetBrowser::Show(FileType fileType) {
  Open();
  AssetBrowser* screen = Instance;
  if (!screen) return;
  DataManager::OpenFileType = fileType;
  screen->LoadAssets();
  screen->m_lastEditedFile = nullptr;
  screen->m_lastEditedFileID = data::Guid::Empty();
}

// Rebuilds the row from the store and can be called again at any time the screen is up. An open
// story changes the heading for characters and backgrounds, but not for sounds.
void AssetBrowser::LoadAssets() {
  const bool story = DataManager::OpenStory != nullptr;
  const bool characters = DataManager::OpenFileType == FileType::Character;
  const bool sounds = DataManager::OpenFileType == FileType::Sound;
  if (m_headerText)
    m_headerText->SetText(sounds ? "Sound Library"
                                 : characters ? (story ? "Select a Character" : "Character Library")
                                              : (story ? "Select a Background" : "Background Library"));
  // The icons are indexed by the value of FileType, so their order in Parts has to follow that
  // enum.
  for (size_t i = 0; i < m_headerIcons.size(); ++i)
    if (m_headerIcons[i]) m_headerIcons[i]->SetActive(int(i) == int(DataManager::OpenFileType));
  // Cards returns its own list, so destroying cards here does not disturb the walk over the row's
  // children. m_backgroundOf is keyed by card pointers and has to be emptied along with them.
  for (shell::FileIcon* card : Cards()) card->element()->Destroy();
  m_backgroundOf.clear();
  // Remembers the store's count of brought-in documents as this row saw it. OnEnable compares the
  // two and reloads when they differ.
  if (DataManager::Instance) m_broughtInWhenLoaded = DataManager::Instance->documentsBroughtIn;
  if (sounds) LoadSounds();
  else if (characters) LoadCharacters();
  else LoadBackgrounds();
}

std::vector<shell::FileIcon*> AssetBrowser::Cards() const {
  std::vector<shell::FileIcon*> out;
  if (!m_folderTransform) return out;
  // A destroyed card can still be among the children for a while, so those being destroyed are
  // left out, as are children that are no card at all.
  for (const auto& child : m_folderTransform->children())
    if (auto* card = child->GetComponent<shell::FileIcon>(); card && !child->IsDestroying()) out.push_back(card);
  return out;
}

shell::FileIcon* AssetBrowser::NewCard() {
  if (!m_folderTransform) return nullptr;
  auto* card = m_fileTemplate.InstantiateAs<shell::FileIcon>(m_folderTransform.get());
  if (card) RowCulling::WrapInFace(card->element());
  return card;
}

// --- cards ---------------------------------------------------------------------------------

void AssetBrowser::ShowButtons(shell::FileIcon* card, bool builtIn, bool selectMode, bool chosen,
                               shell::FileIcon::Actions actions) {
  // A built-in card keeps its duplicate action, so the way to change one is to copy it and edit
  // the copy. The edit action is cleared before `open` is derived from it below, which leaves the
  // picture of a built-in card without an action in the library, while it can still be chosen in
  // select mode.
  if (builtIn) {
    card->EditButton()->element()->SetActive(false);
    card->DeleteButton()->element()->SetActive(false);
    actions.edit = actions.remove = nullptr;
  }
  if (selectMode) {
    // Choosing shows only the choice: one slip beside it must not copy, open or delete
    // anything. Those stay in the library opened from the main menu.
    for (engine::Button* button : {card->EditButton(), card->DuplicateButton(), card->DeleteButton()})
      if (button) button->element()->SetActive(false);
    actions = {.select = actions.select};
    card->SetSelected(chosen);
    card->SetSelectable(true);
  } else {
    actions.select = nullptr;
  }
  // The picture does what the card is there for: while choosing, choose; else open the editor.
  actions.open = selectMode ? actions.select : actions.edit;
  // Set last, once the mode has decided which actions remain. For an own character in the library
  // that is edit, duplicate, remove and open (same as edit); with a story open it is select and
  // open (same as select).
  card->SetActions(actions);
}

// The first frame serves as the picture. The callbacks take the id or the shared document by
// value, so they do not depend on the arguments of this call, and hold the card through a Ref
// because it may be gone when they run. The card is marked as chosen when its character is
// anywhere in the open story's cast.
void AssetBrowser::ShowCharacter(shell::FileIcon* card, const data::CharacterPtr& character, bool builtIn) {
  const data::Guid id = character->guid;
  card->SetPicture(DataManager::Instance->GetTexture(character->frames[0]));
  card->SetName(character->name);
  const data::StoryPtr& story = DataManager::OpenStory;
  const bool chosen = story && std::find(story->characters.begin(), story->characters.end(), id) != story->characters.end();
  engine::Ref<shell::FileIcon> self = card;
  ShowButtons(card, builtIn, story != nullptr, chosen,
              {.edit = [this, self, id] { Edit(self, id); },
               .duplicate = [this, character] { CreateNewCharacterFile(character); },
               .remove = [this, self, character] { TryDeleteCharacter(self, character); },
               .select = [this, id] { SelectCharacter(id); }});
}

// Select mode depends on an open scene here, not on an open story as for characters, and the
// chosen card is the one whose id the scene holds as its background.
void AssetBrowser::ShowBackground(shell::FileIcon* card, const data::BackgroundPtr& bg, bool builtIn) {
  const data::Guid id = bg->guid;
  // A new card is out of sight until the row's next cull: its picture is drawn then
  // (CardInSight).
  m_backgroundOf[card] = bg;
  card->SetName(bg->name);
  const data::ScenePtr& scene = DataManager::OpenScene;
  engine::Ref<shell::FileIcon> self = card;
  ShowButtons(card, builtIn, scene != nullptr, scene && scene->background == id,
              {.edit = [this, self, id] { Edit(self, id); },
               .duplicate = [this, bg] { CreateNewBackgroundFile(bg); },
               .remove = [this, self, bg] { TryDeleteBackground(self, bg); },
               .select = [this, id] { SelectBackground(id); }});
}

// Own characters come first, taken from the end of the sorted list, so its last entry heads the
// row; the built-in ones follow in their listed order. An id with no entry in its table gets no
// card.
void AssetBrowser::LoadCharacters() {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  for (auto it = store->sortedCharacterList.rbegin(); it != store->sortedCharacterList.rend(); ++it) {
    auto found = store->customCharacters.find(*it);
    if (found == store->customCharacters.end()) continue;
    if (shell::FileIcon* card = NewCard()) ShowCharacter(card, found->second, false);
  }
  for (const data::Guid& id : store->premadeCharacterList) {
    auto found = store->premadeCharacterTable.find(id);
    if (found == store->premadeCharacterTable.end()) continue;
    if (shell::FileIcon* card = NewCard()) ShowCharacter(card, found->second, true);
  }
}

// The edit action plays the sound. ShowButtons copies it to `open`, which is why the edit button
// can be hidden afterwards and a tap on the picture still works.
void AssetBrowser::ShowSound(shell::FileIcon* card, const data::SoundPtr& sound) {
  const data::Guid id = sound->guid;
  card->SetPicture(DataManager::Instance->CreateSoundPicture(id));
  card->SetName(sound->name);
  engine::Ref<shell::FileIcon> self = card;
  // Chosen in the sound popup, never here: the library only lists, copies and deletes.
  ShowButtons(card, false, false, false,
              {.edit = [this, id] { PlaySound(id); },
               .duplicate = [this, sound] { CreateNewSoundFile(sound); },
               .remove = [this, self, sound] { TryDeleteSound(self, sound); }});
  if (engine::Button* edit = card->EditButton()) edit->element()->SetActive(false);  // a tap on the picture plays it
}

void AssetBrowser::LoadSounds() {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  for (auto it = store->sortedSoundList.rbegin(); it != store->sortedSoundList.rend(); ++it)
    if (data::SoundPtr sound = store->GetSound(*it))
      if (shell::FileIcon* card = NewCard()) ShowSound(card, sound);
}

void AssetBrowser::PlaySound(const data::Guid& id) {
  DataManager* store = DataManager::Instance;
  if (const DataManager::RecordedAudio* audio = store ? store->GetSoundAudio(id) : nullptr)
    engine::Audio::PlayOneShot(audio->clip);
}

// Both ways end in `show`: the recorder is handed it as a callback, a copy goes through it
// directly. The callback holds the screen by a Ref, as the screen may be gone by then, and a null
// sound adds no card. A failed copy therefore shows the message and leaves the row as it was.
void AssetBrowser::CreateNewSoundFile(const data::SoundPtr& source) {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  auto show = [self = engine::Ref<AssetBrowser>(this)](const data::SoundPtr& sound) {
    if (!self || !sound) return;
    shell::FileIcon* card = self->NewCard();
    if (!card) return;
    self->ShowSound(card, sound);
    self->StartRoutine(self->WaitForNewCard(card));
  };
  if (!source) {
    recorder::RecorderMenu::Show(show);  // a new sound is recorded first
    return;
  }
  data::SoundPtr copy = store->DuplicateSound(*source);
  shell::ShowIfSaveFailed(copy != nullptr, recorder::RecorderMenu::SAVE_FAILED_MESSAGE);
  show(copy);
}

void AssetBrowser::LoadBackgrounds() {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  for (auto it = store->sortedBGList.rbegin(); it != store->sortedBGList.rend(); ++it) {
    data::BackgroundPtr bg = store->GetBackground(*it);
    if (!bg) continue;
    if (shell::FileIcon* card = NewCard()) ShowBackground(card, bg, false);
  }
  for (const data::BackgroundPtr& bg : store->PremadeBackgrounds)
    if (bg)
      if (shell::FileIcon* card = NewCard()) ShowBackground(card, bg, true);
}

// --- creating ------------------------------------------------------------------------------

void AssetBrowser::CreateNew() {
  if (DataManager::OpenFileType == FileType::Sound) CreateNewSoundFile(nullptr);
  else if (DataManager::OpenFileType == FileType::Background) CreateNewBackgroundFile(nullptr);
  else CreateNewCharacterFile(nullptr);
}

// With no source a new character is created, with one it is duplicated. `source ||` keeps a copy
// from being saved a second time. If saving a new character fails, its card still joins the row,
// but the editor stays closed so that the message can be seen.
void AssetBrowser::CreateNewCharacterFile(const data::CharacterPtr& source) {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  // A copy is saved by the duplication; a new character is saved here.
  data::CharacterPtr character = source ? store->DuplicateCharacter(*source) : store->CreateNewCustomCharacter();
  if (!character) return;
  shell::FileIcon* card = NewCard();
  if (!card) return;
  ShowCharacter(card, character, false);
  const bool saved = source || store->SaveCharacter(*character);
  shell::ShowIfSaveFailed(saved, CharacterEditor::SAVE_FAILED_MESSAGE);
  StartRoutine(WaitForNewCard(card));
  // A new character is made to be painted: its editor opens at once (a refusal shows first).
  if (!source && saved) Edit(card, character->guid);
}

void AssetBrowser::CreateNewBackgroundFile(const data::BackgroundPtr& source) {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  data::BackgroundPtr bg = source ? store->DuplicateBackground(*source) : store->CreateNewCustomBackground();
  if (!bg) return;
  const bool saved = source || store->SaveBackground(*bg);
  shell::ShowIfSaveFailed(saved, draw::PixelEditor::SAVE_FAILED_MESSAGE);
  shell::FileIcon* card = NewCard();
  if (!card) return;
  ShowBackground(card, bg, false);
  StartRoutine(WaitForNewCard(card));
  if (!source && saved) Edit(card, bg->guid);  // a new background opens at once too
}

// Index 1 leaves the row's first child where it is and puts the card right after it.
void AssetBrowser::Arrive(shell::FileIcon* card) {
  card->element()->SetActive(true);
  card->element()->SetSiblingIndex(1);
}

// Hides the new card, scrolls the row back to x = 0, then shows the card at the start with a
// punch. The time is distance divided by speed, up to SCROLL_BACK_MAX, so a row already at its
// start takes no time. While it waits, the card is listed in m_arriving so that OnDisable can
// place it if the routine is stopped.
engine::Routine AssetBrowser::WaitForNewCard(engine::Ref<shell::FileIcon> card) {
  if (!card || !m_folderTransform) co_return;
  card->element()->SetActive(false);
  m_arriving.push_back(card);
  engine::Element* row = m_folderTransform.get();
  // However far the row has gone, the way back is short: the new card is at its start.
  const float seconds = std::min(std::abs(row->anchoredPosition.x) / SCROLL_BACK_SPEED, SCROLL_BACK_MAX);
  if (m_scrollRect) m_scrollRect->SetNormalizedPosition(m_scrollRect->normalizedPosition());  // stops a fling
  auto back = engine::Tweens::AnchorPosX(row, 0, seconds);
  back->SetEase(engine::Ease::OutCubic);
  co_await back;
  // The card can be destroyed during the scroll, for example when LoadAssets rebuilds the row. Its
  // empty Ref then stays in m_arriving, where OnDisable skips it.
  if (!card) co_return;
  m_arriving.erase(std::remove(m_arriving.begin(), m_arriving.end(), card), m_arriving.end());
  Arrive(card.get());
  engine::Tweens::PunchScale(card->element(), {NEW_CARD_PUNCH, NEW_CARD_PUNCH, NEW_CARD_PUNCH}, NEW_CARD_PUNCH_TIME, 10, 1);
  // The card was just activated and moved, so the row is laid out at once instead of showing it
  // for a moment in an old place.
  engine::LayoutNow(m_folderTransform.get());
  co_await engine::NextFrame{};
}

// --- editing and choosing ------------------------------------------------------------------

void AssetBrowser::Edit(engine::Ref<shell::FileIcon> file, const data::Guid& id) {
  DataManager::OpenFile = id;
  m_lastEditedFile = file;
  m_lastEditedFileID = id;
  if (DataManager::OpenFileType == FileType::Background) draw::BackgroundEditor::Show(id);
  else CharacterEditor::Show(id);
}

// Draws a background's picture when its card comes into sight and drops it when the card goes out,
// so pictures are held for the visible part of the row. Character and sound cards are not in
// m_backgroundOf and are left alone.
void AssetBrowser::CardInSight(engine::Element* card, bool shown) {
  auto* icon = card ? card->GetComponent<shell::FileIcon>() : nullptr;
  auto it = m_backgroundOf.find(icon);
  if (it == m_backgroundOf.end()) return;
  icon->SetPicture(shown ? DataManager::CreateBackgroundTexture(*it->second) : nullptr);
}

// Three outcomes: reload everything if documents were brought in since the last load, do nothing
// if no card was edited, or else refresh the picture and name of the edited card. If the edited
// document is no longer in the store, the note of it is cleared and the card is not touched.
void AssetBrowser::OnEnable() {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  // A file dropped on the app while this was beneath: its characters or backgrounds show.
  if (m_broughtInWhenLoaded && *m_broughtInWhenLoaded != store->documentsBroughtIn) {
    LoadAssets();
    m_lastEditedFile = nullptr;
    m_lastEditedFileID = data::Guid::Empty();
    return;
  }
  if (!m_lastEditedFile || m_lastEditedFileID.IsEmpty()) return;
  shell::FileIcon* card = m_lastEditedFile.get();
  if (DataManager::OpenFileType == FileType::Background) {
    auto it = store->backgroundTable.find(m_lastEditedFileID);
    if (it == store->backgroundTable.end()) {
      m_lastEditedFile = nullptr;
      m_lastEditedFileID = data::Guid::Empty();
      return;
    }
    // A background card that is out of sight gets its new name but no picture here; CardInSight
    // draws that when the card comes into view.
    if (card->element()->activeInHierarchy() && card->PreviewImage() && card->PreviewImage()->element()->activeInHierarchy())
      card->SetPicture(DataManager::CreateBackgroundTexture(*it->second));
    card->SetName(it->second->name);
  } else {
    auto it = store->customCharacters.find(m_lastEditedFileID);
    if (it == store->customCharacters.end()) {
      m_lastEditedFile = nullptr;
      m_lastEditedFileID = data::Guid::Empty();
      return;
    }
    card->SetPicture(store->GetCharacterFrame(m_lastEditedFileID, 0));
    card->SetName(it->second->name);
  }
}

// The trash gets a callback that rebuilds the whole row, since a restored document has no card
// here yet. The Ref covers the case that this screen is gone when it is called.
void AssetBrowser::OpenTrash() {
  const data::TrashKind kind = DataManager::OpenFileType == FileType::Sound        ? data::TrashKind::Sound
                               : DataManager::OpenFileType == FileType::Background ? data::TrashKind::Background
                                                                                   : data::TrashKind::Character;
  engine::Ref<AssetBrowser> self = this;
  TrashMenu::Show(kind, [self] {
    if (self) self->LoadAssets();
  });
}

// Leaving without a choice must also clear InitialSelection; left set, it would make a later
// background choice open the scene editor instead of just returning.
void AssetBrowser::Leave() {
  DataManager::InitialSelection = false;
  Close();
}

void AssetBrowser::OnBackPressed() { Leave(); }

// Puts the character into the cast slot CharacterIndex, or appends it when that slot does not
// exist. With three in the cast, slot 1 replaces the second one, while -1 or 3 adds a fourth if
// MAX_STORY_CHARACTERS allows. When the cast is full and the slot is outside it, the screen closes
// with nothing changed.
void AssetBrowser::SelectCharacter(const data::Guid& guid) {
  const data::StoryPtr story = DataManager::OpenStory;
  DataManager* store = DataManager::Instance;
  if (!story || !store) return;
  std::vector<data::Guid>& cast = story->characters;
  const int slot = DataManager::CharacterIndex;
  // A character is in a story once: one chosen again changes nothing, and the cast choice
  // beneath shows the child where it already is.
  if (std::find(cast.begin(), cast.end(), guid) != cast.end()) {
    Leave();
    if (CharacterSelect::Instance) CharacterSelect::Instance->ShowAlreadyInCast(guid);
    return;
  }
  if (slot >= 0 && size_t(slot) < cast.size()) {
    // The outgoing character is taken out of the scenes while the slot still holds its id; after
    // the next line that id would be lost and scenes could refer to someone outside the cast.
    store->RemoveCharacterFromAllScenes(*story, cast[size_t(slot)]);
    cast[size_t(slot)] = guid;
  } else if (cast.size() < size_t(data::MAX_STORY_CHARACTERS)) {
    cast.push_back(guid);
  }
  Leave();
}

// Sets the scene's background, then either returns to the screen beneath or, for an initial
// selection, goes on to the scene editor. The story and scene are kept in locals, so the editor
// gets the same ones whatever closing does to the static fields.
void AssetBrowser::SelectBackground(const data::Guid& guid) {
  const data::ScenePtr scene = DataManager::OpenScene;
  if (!scene) return;
  scene->background = guid;
  if (!DataManager::InitialSelection) {
    Leave();
    return;
  }
  DataManager::InitialSelection = false;
  const data::StoryPtr story = DataManager::OpenStory;
  Close();
  staging::SceneEditor::Show(story, scene);
}

// --- deleting ------------------------------------------------------------------------------

void AssetBrowser::ConfirmDelete(engine::Ref<shell::FileIcon> file, bool used, const char* refusal,
                                 const char* question, std::vector<shell::DialogPicture> pictures,
                                 std::function<bool()> remove) {
  if (used) {
    shell::MessageMenu::Show(refusal, "OK", pictures);
    return;
  }
  pictures.resize(std::min<size_t>(pictures.size(), 1));
  engine::Ref<AssetBrowser> self = this;
  shell::ConfirmMenu::Show(question, "Yes", "Cancel", [self, file, remove] {
    if (!self) return;
    if (!remove()) {
      shell::ShowIfSaveFailed(false, shell::DELETE_FAILED_MESSAGE);
      return;
    }
    self->StartRoutine(self->WaitForDelete(file));
  }, pictures);
}

// The lambda holds the character until the question is answered and asks for the store again at
// that moment, as the answer comes after this method has returned.
void AssetBrowser::TryDeleteCharacter(engine::Ref<shell::FileIcon> file, const data::CharacterPtr& character) {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  std::vector<shell::DialogPicture> pictures{CharacterPicture(character->guid)};
  for (shell::DialogPicture& story : StoriesWithCharacter(character->guid)) pictures.push_back(std::move(story));
  ConfirmDelete(file, store->CharacterExistsInStory(*character), "Cannot delete a character that is used in a story",
                "Are you sure you want to delete this character?", std::move(pictures), [character] {
                  DataManager* store = DataManager::Instance;
                  return store && store->TryDeleteCharacter(*character);
                });
}

void AssetBrowser::TryDeleteBackground(engine::Ref<shell::FileIcon> file, const data::BackgroundPtr& bg) {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  std::vector<shell::DialogPicture> pictures{{DataManager::CreateBackgroundTexture(*bg), bg->name}};
  for (shell::DialogPicture& scene : ScenesWithBackground(bg->guid)) pictures.push_back(std::move(scene));
  ConfirmDelete(file, store->BackgroundExistsInStory(*bg), "Cannot delete a background that is used in a story",
                "Are you sure you want to delete this background?", std::move(pictures), [bg] {
                  DataManager* store = DataManager::Instance;
                  return store && store->TryDeleteBackground(*bg);
                });
}

void AssetBrowser::TryDeleteSound(engine::Ref<shell::FileIcon> file, const data::SoundPtr& sound) {
  DataManager* store = DataManager::Instance;
  if (!store) return;
  std::vector<shell::DialogPicture> pictures{{store->CreateSoundPicture(sound->guid), sound->name}};
  ConfirmDelete(file, store->SoundExistsInStory(*sound), "Cannot delete a sound that is used in a story",
                "Are you sure you want to delete this sound?", std::move(pictures), [sound] {
                  DataManager* store = DataManager::Instance;
                  return store && store->TryDeleteSound(*sound);
                });
}

// Registers the card with m_leaving for as long as its removal runs, so that OnDisable can finish
// it early. Its m_backgroundOf entry goes first, so CardInSight draws nothing for a leaving card
// and no key outlives it.
engine::Routine AssetBrowser::WaitForDelete(engine::Ref<shell::FileIcon> card) {
  if (!card) co_return;
  engine::Element* leaving = card->element();
  m_leaving.Add(leaving);
  m_backgroundOf.erase(card.get());
  co_await WaitForCardRemoval(leaving);
  m_leaving.Remove(leaving);
}

// Waiting cards are placed oldest first, each at index 1: with A and then B waiting, A goes to 1,
// then B takes 1 and pushes A to 2. The list is emptied afterwards so the next cover does not move
// them again.
void AssetBrowser::OnDisable() {
  m_leaving.FinishAll();
  // Covered while the row scrolled back (the routine stops with it): the new cards take their
  // places at once, the newest first.
  for (auto& card : m_arriving)
    if (card) Arrive(card.get());
  m_arriving.clear();
}

}  // namespace library
