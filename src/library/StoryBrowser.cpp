/*
 * Keeps a table from each story's guid to its cards in the two folder rows, and changes table and
 * rows together. Show opens the screen, rebuilds the cards in the store's sorted order and picks a
 * folder; later returns go through OnEnable to Refresh, which patches the cards instead of
 * rebuilding them. EditStory remembers the story with its shared card list, so that Refresh can
 * redraw those cards. Bind has to run before cards are made, because it counts the row elements
 * that come before them and OrderedIndex builds on that count.
 */
#include "library/StoryBrowser.h"

#include <algorithm>

#include "data/DataManager.h"
#include "engine/App.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "films/FilmMenu.h"
#include "grownups/StoryFileMenu.h"
#include "library/CharacterSelect.h"
#include "library/Pictures.h"
#include "library/StoryEditor.h"
#include "library/TrashMenu.h"
#include "playback/StoryPlayer.h"
#include "shell/ConfirmMenu.h"
#include "shell/SaveFailed.h"

namespace library {

// Static, so the choice outlives one instance of the screen. The starting 0 is the starred folder.
int StoryBrowser::previousTab = 0;

namespace {

// Gives null when the folder, its "TopTab" child or the image is absent; Awake then leaves the
// default colour at white.
engine::Image* TabImage(engine::Element* folder) {
  engine::Element* tab = folder ? folder->Find("TopTab") : nullptr;
  return tab ? tab->GetComponent<engine::Image>() : nullptr;
}

// The tab's face colour: through its button when it is one (a button owns its face's tint).
void SetTabColor(engine::Element* folder, engine::Color32 color) {
  engine::Element* tab = folder ? folder->Find("TopTab") : nullptr;
  if (!tab) return;
  if (auto* button = tab->GetComponent<engine::Button>()) button->SetBaseColor(color);
  else if (auto* image = tab->GetComponent<engine::Image>()) image->color = color;
}

}  // namespace

void StoryBrowser::Bind(const Parts& parts) {
  m_folders.assign(parts.folders.begin(), parts.folders.end());
  m_folderListAnchors.assign(parts.folderListAnchors.begin(), parts.folderListAnchors.end());
  m_storyCardTemplate = parts.storyCardTemplate;
  m_starTutorial = parts.starTutorial;
  m_blocker = parts.blocker;
  m_leaving.SetBlocker(m_blocker.get());
  m_leading.clear();
  // Counted while the rows hold no cards: with just the "+" card in a row this is 1, so the first
  // story card belongs at index 1. A null row counts as 0 to keep the indexes in step with the
  // folders.
  for (engine::Element* list : parts.folderListAnchors) m_leading.push_back(list ? list->childCount() : 0);
}

void StoryBrowser::Awake() {
  // A function-local static is initialised once, so a second instance waking up does not register
  // the reset again.
  static const bool resettable = (engine::OnResetAppState([] { previousTab = 0; }), true);
  (void)resettable;
  // Has to be read before ShowFolder tints a tab: a shaded colour taken as the default would be
  // shaded a second time.
  if (engine::Image* tab = m_folders.empty() ? nullptr : TabImage(m_folders[0].get())) m_defaultFolderColor = tab->color;
}

// The cards must exist before OpeningFolder checks whether the starred row is empty. The
// remembered story is dropped at the end because LoadStories has just drawn its cards afresh and
// given it a new list.
void StoryBrowser::Show() {
  Open();
  StoryBrowser* screen = Instance;
  if (!screen) return;
  screen->LoadStories();
  screen->ShowFolder(screen->OpeningFolder());
  screen->m_lastEditedFile.reset();
}

// Cards are made in sorted order, so no index is worked out here as it is for a single late card
// in Refresh.
void StoryBrowser::LoadStories() {
  for (auto& [id, cards] : m_storyCards)
    for (auto& card : *cards)
      if (card) card->element()->Destroy();
  m_storyCards.clear();
  if (data::DataManager* store = data::DataManager::Instance)
    for (const data::StoryPtr& story : store->sortedStoryList) {
      if (!story) continue;
      MakeCard(story, ALL_FOLDER);
      if (story->starred) MakeCard(story, STARRED_FOLDER);
    }
  // From here on OnEnable may refresh; before the first fill it has no cards to bring up to date.
  m_loaded = true;
}

// Returns null and leaves the table alone when the folder has no row or the template yields no
// card. A negative folder turns into a huge size_t and fails the same range check.
StoryEntry* StoryBrowser::MakeCard(const data::StoryPtr& story, int folder) {
  if (size_t(folder) >= m_folderListAnchors.size() || !m_folderListAnchors[size_t(folder)]) return nullptr;
  StoryEntry* card = m_storyCardTemplate.InstantiateAs<StoryEntry>(m_folderListAnchors[size_t(folder)].get());
  if (!card) return nullptr;
  card->ShowStory(*story);
  if (card->EditButton()) card->EditButton()->onClick.AddListener([this, story] { EditStory(story); });
  if (card->DeleteButton()) card->DeleteButton()->onClick.AddListener([this, story] { TryDeleteStory(story); });
  if (card->PlayButton()) card->PlayButton()->onClick.AddListener([this, story] { PlayStory(story); });
  if (card->ShareButton()) card->ShareButton()->onClick.AddListener([story] { grownups::StoryFileMenu::ShareStory(*story); });
  if (card->FilmButton()) card->FilmButton()->onClick.AddListener([story] { films::FilmMenu::Offer(story); });
  // Both cards of a starred story land in one list, whichever folder came first. The list is
  // shared, so m_lastEditedFile also sees cards added later.
  auto& cards = m_storyCards[story->guid];
  if (!cards) cards = std::make_shared<CardList>();
  cards->emplace_back(card);
  return card;
}

// The folder is not stored on the card but read from its parent element; -1 means the card sits in
// neither row.
int StoryBrowser::FolderOf(const StoryEntry& card) const {
  for (size_t i = 0; i < m_folderListAnchors.size(); ++i)
    if (m_folderListAnchors[i] && card.element()->parent() == m_folderListAnchors[i].get()) return int(i);
  return -1;
}

// A card being destroyed may still be in its row, so it is passed over; counting it would keep a
// new card from being made.
bool StoryBrowser::HasCardIn(const CardList& cards, int folder) const {
  for (const auto& card : cards)
    if (card && !card->element()->IsDestroying() && FolderOf(*card) == folder) return true;
  return false;
}

// Walks the sorted stories up to this one and counts those with a card in the folder. With one
// leading element and stories A, B and C, of which A and C are starred, C gets 1 + 1 = 2 in the
// starred row and 1 + 2 = 3 in the full one. A story absent from the sorted list lands after all
// counted cards.
int StoryBrowser::OrderedIndex(const data::StoryData& story, int folder) const {
  int index = size_t(folder) < m_leading.size() ? m_leading[size_t(folder)] : 0;
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return index;
  for (const data::StoryPtr& other : store->sortedStoryList) {
    if (!other || other.get() == &story) break;
    auto it = m_storyCards.find(other->guid);
    if (it != m_storyCards.end() && HasCardIn(*it->second, folder)) ++index;
  }
  return index;
}

std::vector<StoryEntry*> StoryBrowser::CardsIn(int folder) const {
  std::vector<StoryEntry*> out;
  if (size_t(folder) >= m_folderListAnchors.size() || !m_folderListAnchors[size_t(folder)]) return out;
  for (const auto& child : m_folderListAnchors[size_t(folder)]->children())
    if (auto* card = child->GetComponent<StoryEntry>(); card && !child->IsDestroying()) out.push_back(card);
  return out;
}

// previousTab is left unchanged, so the starred folder opens again once a story is starred.
int StoryBrowser::OpeningFolder() const {
  return previousTab == STARRED_FOLDER && CardsIn(STARRED_FOLDER).empty() ? ALL_FOLDER : previousTab;
}

// Remembers the tab before showing it. Switches made by Show and Refresh call ShowFolder directly,
// so falling back to the full folder does not replace the user's choice.
void StoryBrowser::ToggleFolder(int folder) {
  previousTab = folder;
  ShowFolder(folder);
}

void StoryBrowser::ShowFolder(int folder) {
  m_selectedFolder = folder;
  for (size_t i = 0; i < m_folders.size(); ++i) {
    engine::Element* f = m_folders[i].get();
    if (!f) continue;
    const bool selected = int(i) == folder;
    engine::Color32 color = m_defaultFolderColor;
    if (!selected) {
      // A channel of 255 becomes 178, the fraction cut off. The shade starts from the default
      // colour each time, so repeated switching does not darken a tab further.
      color.r = uint8_t(float(color.r) * TAB_SHADE);
      color.g = uint8_t(float(color.g) * TAB_SHADE);
      color.b = uint8_t(float(color.b) * TAB_SHADE);
      color.a = 255;
    }
    SetTabColor(f, color);
    // Later siblings are drawn on top, so index 1 brings the chosen folder in front of the other
    // at 0.
    f->SetSiblingIndex(selected ? 1 : 0);
  }
}

// Looks at the row each frame, so the hint follows the cards however they came or went.
void StoryBrowser::Update(float) {
  if (!m_starTutorial) return;
  bool starred = false;
  if (size_t(STARRED_FOLDER) < m_folderListAnchors.size() && m_folderListAnchors[STARRED_FOLDER])
    for (const auto& child : m_folderListAnchors[STARRED_FOLDER]->children())
      if (!child->IsDestroying() && child->GetComponent<StoryEntry>()) {
        starred = true;
        break;
      }
  m_starTutorial->SetActive(!starred);
}

void StoryBrowser::PlayStory(const data::StoryPtr& story) { playback::StoryPlayer::Show(story, nullptr); }

void StoryBrowser::EditStory(const data::StoryPtr& story) {
  // Set before the editor opens, so that it is in place when this screen is enabled again and
  // Refresh runs.
  m_lastEditedFile = StoryEntryPair{story, m_storyCards[story->guid]};
  StoryEditor::Show(story);
}

// No card is made here: once the story is in the store's sorted list, Refresh finds it without a
// card and adds one.
void StoryBrowser::NewStoryPressed() {
  data::StoryPtr story = data::DataManager::NewStory();
  data::DataManager::OpenStory = story;
  CharacterSelect::Show(story, true);
}

void StoryBrowser::OpenTrash() {
  // The callback may run after this screen is gone; the Ref is null then, where a plain this would
  // dangle.
  engine::Ref<StoryBrowser> self = this;
  TrashMenu::Show(data::TrashKind::Story, [self] {
    if (self) self->Refresh();
  });
}

void StoryBrowser::OnEnable() {
  if (m_loaded) Refresh();
}

// Works in three steps: drop cards of vanished stories, update the story edited last, then add
// cards for stories that lack one in the full folder. The last step skips stories that already
// have such a card, so a changed star on an existing story is handled by RefreshEdited.
void StoryBrowser::Refresh() {
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  // Cards of stories that are gone go first, and a remembered story that is gone is forgotten;
  // so is one deleted and brought back from the trash, which is a new record.
  for (auto it = m_storyCards.begin(); it != m_storyCards.end();) {
    if (data::DataManager::storyTable.count(it->first)) {
      ++it;
      continue;
    }
    for (auto& card : *it->second)
      if (card) card->element()->Destroy();
    // erase returns the next entry, so the loop header does not advance the iterator itself.
    it = m_storyCards.erase(it);
  }
  if (m_lastEditedFile) {
    const data::StoryPtr& edited = m_lastEditedFile->storyData;
    auto it = edited ? data::DataManager::storyTable.find(edited->guid) : data::DataManager::storyTable.end();
    if (it == data::DataManager::storyTable.end() || it->second != edited) m_lastEditedFile.reset();
  }

  RefreshEdited();

  // A story made elsewhere (the list's own New Story, which goes through the character choice
  // and the story editor) gets its cards in their places.
  for (const data::StoryPtr& story : store->sortedStoryList) {
    if (!story) continue;
    auto it = m_storyCards.find(story->guid);
    if (it != m_storyCards.end() && HasCardIn(*it->second, ALL_FOLDER)) continue;
    // Stories come in sorted order, so a card made earlier in this pass is already counted for the
    // stories after it.
    const int all = OrderedIndex(*story, ALL_FOLDER);
    if (StoryEntry* card = MakeCard(story, ALL_FOLDER)) card->element()->SetSiblingIndex(all);
    if (story->starred && !HasCardIn(*m_storyCards[story->guid], STARRED_FOLDER)) {
      const int starred = OrderedIndex(*story, STARRED_FOLDER);
      if (StoryEntry* card = MakeCard(story, STARRED_FOLDER)) card->element()->SetSiblingIndex(starred);
    }
  }
  // The last starred story un-starred or gone: the stories are shown, not an empty folder.
  if (m_selectedFolder == STARRED_FOLDER && CardsIn(STARRED_FOLDER).empty()) ShowFolder(ALL_FOLDER);
}

void StoryBrowser::RefreshEdited() {
  if (!m_lastEditedFile || !m_lastEditedFile->storyData || !m_lastEditedFile->fileCards) return;
  const data::StoryPtr& story = m_lastEditedFile->storyData;
  CardList& cards = *m_lastEditedFile->fileCards;
  // Cards destroyed meanwhile leave empty Refs; they go first so the loop below can call each card
  // without a check.
  cards.erase(std::remove_if(cards.begin(), cards.end(), [](const engine::Ref<StoryEntry>& c) { return !c; }),
              cards.end());
  for (auto& card : cards) card->ShowStory(*story);

  if (story->starred && !HasCardIn(cards, STARRED_FOLDER)) {
    // Among the starred cards, in the store's story order.
    const int index = OrderedIndex(*story, STARRED_FOLDER);
    if (StoryEntry* card = MakeCard(story, STARRED_FOLDER)) card->element()->SetSiblingIndex(index);
  }
  if (!story->starred) {
    // Runs backwards so that erasing at i does not shift the entries still to be visited. The card
    // in the full folder stays.
    for (size_t i = cards.size(); i-- > 0;) {
      if (!cards[i] || FolderOf(*cards[i]) != STARRED_FOLDER) continue;
      engine::Log::Info("Removing starred folder entry");
      cards[i]->element()->Destroy();
      cards.erase(cards.begin() + std::ptrdiff_t(i));
    }
  }
}

// The cards leave only after the store has deleted the story; on failure a message is shown and
// they stay in their rows.
void StoryBrowser::TryDeleteStory(const data::StoryPtr& story) {
  engine::Ref<StoryBrowser> self = this;
  shell::ConfirmMenu::Show("Are you sure you want to delete this story?", "Yes", "Cancel", [self, story] {
    data::DataManager* store = data::DataManager::Instance;
    if (!self || !store) return;
    if (!store->DeleteStory(*story)) {
      shell::ShowIfSaveFailed(false, shell::DELETE_FAILED_MESSAGE);
      return;
    }
    auto it = self->m_storyCards.find(story->guid);
    if (it == self->m_storyCards.end()) return;
    // This copy keeps the list alive after its table entry is erased. The entry goes before the
    // shrinking starts, so a Refresh during the animation finds nothing to update or destroy
    // there.
    const std::shared_ptr<CardList> cards = it->second;
    self->m_storyCards.erase(it);
    // A starred story has two cards, and each gets its own routine, so they shrink side by side.
    for (auto& card : *cards)
      if (card) self->StartRoutine(self->WaitForShrink(card));
  }, {StoryCardPicture(*story)});
}

engine::Routine StoryBrowser::WaitForShrink(engine::Ref<StoryEntry> card) {
  // Fetched up front, because card may have become null by the time the tween ends.
  engine::Element* leaving = card->element();
  m_leaving.Add(leaving);
  auto shrink = engine::Tweens::Scale(leaving, {0, 0, 0}, DELETE_SHRINK_TIME);
  shrink->SetEase(engine::Ease::InQuad);
  co_await shrink;
  // The card can be destroyed elsewhere during the shrink, for example by LoadStories when the
  // list is shown anew, so it is checked again after the wait.
  if (card) leaving->Destroy();
  m_leaving.Remove(leaving);
}

// Settles the removals that WaitForShrink has added to m_leaving and not yet taken out.
void StoryBrowser::OnDisable() { m_leaving.FinishAll(); }

}  // namespace library
