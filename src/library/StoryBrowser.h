#pragma once
// The story list: the user's stories as cards in two overlapping folders with tabs, folder 0
// the starred stories and folder 1 every story (a starred story has a card in each). A card
// opens its story in the story editor, plays it, or deletes it after confirmation; the list's
// own "+" card starts a new story. Coming back from another screen brings the cards up to
// date with the stories as they are now. It opens on the folder whose tab was tapped last, but
// never on an empty starred folder: while no story is starred every story shows.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Color.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "library/CardAnimations.h"
#include "library/StoryEntry.h"
#include "shell/Menu.h"

namespace library {

class StoryBrowser : public shell::Menu<StoryBrowser> {
 public:
  static constexpr const char* TYPE_NAME = "StoryBrowser";

  static constexpr int STARRED_FOLDER = 0;
  static constexpr int ALL_FOLDER = 1;
  static constexpr float DELETE_SHRINK_TIME = 0.3f;
  static constexpr float TAB_SHADE = 0.7f;  // red, green and blue of the tab not selected

  using CardList = std::vector<engine::Ref<StoryEntry>>;
  struct StoryEntryPair {
    data::StoryPtr storyData;
    std::shared_ptr<CardList> fileCards;  // the same list as the story's entry in the card table
  };

  struct Parts {
    std::vector<engine::Element*> folders;            // 0 starred, 1 all; each has a child "TopTab"
    std::vector<engine::Element*> folderListAnchors;  // per folder, the row that holds its cards
    engine::Prefab storyCardTemplate;                 // root carries a StoryEntry
    engine::Element* starTutorial = nullptr;          // the hint shown while no story is starred
    engine::Element* blocker = nullptr;               // takes every tap while a card goes away
  };
  void Bind(const Parts& parts);

  // Opens the list and fills it.
  static void Show();

  // A tab: brings its folder to the front and remembers it for the next showing.
  void ToggleFolder(int folder);
  void PlayStory(const data::StoryPtr& story);
  void EditStory(const data::StoryPtr& story);
  void TryDeleteStory(const data::StoryPtr& story);
  // The list's "+" card: a new story, whose characters are chosen first.
  void NewStoryPressed();
  // The stories' trash; a story brought back from it gets its cards again.
  void OpenTrash();

  const std::unordered_map<data::Guid, std::shared_ptr<CardList>, data::GuidHash>& StoryCards() const {
    return m_storyCards;
  }
  // Cards now in a folder, in row order.
  std::vector<StoryEntry*> CardsIn(int folder) const;
  // The folder chosen last with its tab (the starred one until a tab is tapped).
  static int PreviousTab() { return previousTab; }
  engine::Color32 DefaultFolderColor() const { return m_defaultFolderColor; }

  void Awake() override;
  void OnEnable() override;  // coming back
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void LoadStories();
  StoryEntry* MakeCard(const data::StoryPtr& story, int folder);
  // Where a story's card belongs in a folder's row: after the row's own leading elements and
  // the cards of the stories before it in the store's story order.
  int OrderedIndex(const data::StoryData& story, int folder) const;
  bool HasCardIn(const CardList& cards, int folder) const;
  // The folder a showing opens on: the one chosen last, but never an empty starred folder,
  // which would look as if the stories were gone.
  int OpeningFolder() const;
  void ShowFolder(int folder);
  int FolderOf(const StoryEntry& card) const;
  // Brings the cards up to date after another screen was on top.
  void Refresh();
  void RefreshEdited();
  engine::Routine WaitForShrink(engine::Ref<StoryEntry> card);

  std::vector<engine::Ref<engine::Element>> m_folders;
  std::vector<engine::Ref<engine::Element>> m_folderListAnchors;
  engine::Prefab m_storyCardTemplate;
  engine::Color32 m_defaultFolderColor = engine::Color32::White();
  std::unordered_map<data::Guid, std::shared_ptr<CardList>, data::GuidHash> m_storyCards;
  std::optional<StoryEntryPair> m_lastEditedFile;
  static int previousTab;
  int m_selectedFolder = STARRED_FOLDER;  // the folder in front
  engine::Ref<engine::Element> m_starTutorial;
  engine::Ref<engine::Element> m_blocker;

  std::vector<int> m_leading;  // elements of each row that come before its cards (the "+" card)
  bool m_loaded = false;       // Show has filled the list
  LeavingCards m_leaving;
};

}  // namespace library
