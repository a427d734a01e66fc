#pragma once
// The choice of a story's characters: one card per character (swap, edit, remove) and the "+"
// card after them, up to four. In the initial selection of a new story, Finished goes on to
// the story editor and the back control asks before dropping the story; when editing an
// existing story, both return to the story editor. A character placed in a scene of the story
// can be neither swapped nor removed. Characters are picked in the character library; one
// picked there that is already in the story is shown where it is: its card marked, bouncing.
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "shell/FileIcon.h"
#include "shell/Menu.h"

namespace library {

class CharacterSelect : public shell::Menu<CharacterSelect> {
 public:
  static constexpr const char* TYPE_NAME = "CharacterSelect";
  static constexpr float ALREADY_PUNCH = 0.18f;
  static constexpr float ALREADY_PUNCH_TIME = 0.6f;

  struct Parts {
    engine::Button* finishedButton = nullptr;
    engine::Prefab fileCardTemplate;            // root carries a shell::FileIcon
    engine::Element* folderTransform = nullptr; // the row; its last child stays last
    engine::Element* addButton = nullptr;
  };
  void Bind(const Parts& parts);

  // Opens the choice on DataManager::OpenStory (`story` is not used), in the initial
  // selection of a new story or in editing.
  static void Show(const data::StoryPtr& story, bool initialSelect);

  void AddCharacter();
  void FinishedPressed();
  void BackPressed();  // the screen's back control; the system back key leaves without asking
  // The library was asked for a character the story already has: its card is marked and
  // bounces, so the child sees it is there.
  void ShowAlreadyInCast(const data::Guid& character);

  bool InitialSelect() const { return m_initialSelect; }
  const data::StoryPtr& Story() const { return m_story; }
  const std::vector<engine::Ref<shell::FileIcon>>& Cards() const { return m_charFiles; }

  // True when a scene of the story (among those that exist) has the character placed on it.
  static bool InStoryScenes(const data::StoryData& story, const data::Guid& character);

  void OnEnable() override;  // loads the story's cards
  void OnDisable() override { m_away.Reset(); }

 private:
  void LoadStory();
  void Replace(const data::Guid& character);
  void Remove(engine::Ref<shell::FileIcon> card, const data::Guid& character);
  void ShowControls();

  engine::Ref<engine::Button> m_finishedButton;
  engine::Prefab m_fileCardTemplate;
  engine::Ref<engine::Element> m_folderTransform;
  engine::Ref<engine::Element> m_addButton;
  data::StoryPtr m_story;
  std::vector<engine::Ref<shell::FileIcon>> m_charFiles;
  std::vector<data::Guid> m_charIds;  // the character of each card, same order
  bool m_initialSelect = false;

  engine::Subscription m_away;  // per showing
};

}  // namespace library
