#pragma once
// One story: its title, its star, the pictures of its characters (the cast button leads to the
// character choice), a row of scene cards ending in the "+" card, and play. Scenes are
// numbered by their place ("Scene 1", "Scene 2", ...) and renumbered when one is deleted; a
// deleted scene waits in the story's trash (the trash button), which puts it back in its place.
// A write that fails is shown to the child.
// Opening a scene without a background goes through the background library first.
#include <optional>
#include <string>
#include <vector>

#include "data/DocumentModel.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"
#include "shell/FileIcon.h"
#include "shell/Menu.h"

namespace library {

class StoryEditor : public shell::Menu<StoryEditor> {
 public:
  static constexpr const char* TYPE_NAME = "StoryEditor";
  static constexpr int TITLE_LIMIT = 24;
  static inline const std::string SAVE_FAILED_MESSAGE = "Your story could not be saved. Please try again.";

  struct SceneEntryPair {
    data::ScenePtr sceneData;
    engine::Ref<shell::FileIcon> fileIcon;
  };

  struct Parts {
    engine::TextInput* title = nullptr;
    engine::Toggle* starToggle = nullptr;
    std::vector<engine::RawImage*> characterImages;  // one per slot, at least four
    engine::Element* sceneFolder = nullptr;          // the row; its last child stays last
    engine::Prefab sceneCardTemplate;                // root carries a shell::FileIcon
  };
  void Bind(const Parts& parts);

  static void Show(const data::StoryPtr& story);

  void ConfirmName();             // bound to the end of the title's edit
  void ToggleStarred(bool on);    // bound to the star
  void EditCharacters();          // the cast button
  void AddNewScene();             // the "+" card
  // The story's trash: its deleted scenes, each brought back to its place.
  void OpenTrash();
  void PlayStory();
  // The story as it is now, saved, then as a file for another device.
  void ShareStory();
  // Saves the story, then offers it as a film (behind the grown-ups' check).
  void MakeFilm();
  void OnBackPressed() override;  // saves the story, then closes

  const data::StoryPtr& Story() const { return m_story; }
  const std::vector<engine::Ref<shell::FileIcon>>& SceneCards() const { return m_sceneCards; }
  const std::optional<SceneEntryPair>& LastOpenedScene() const { return m_lastOpenedScene; }

  void OnEnable() override;  // coming back
  void OnDisable() override { m_away.Reset(); }

  static std::string SceneName(size_t index);  // "Scene " and the place, from 1
  // Saves the story and those of its scenes that exist; false when one could not be written.
  static bool SaveStoryAndScenes(const data::StoryPtr& story);

 private:
  void LoadStory(const data::StoryPtr& story);
  void UpdateCharacterPictures();
  shell::FileIcon* MakeSceneCard(const data::ScenePtr& scene);
  void OpenScene(engine::Ref<shell::FileIcon> card, const data::ScenePtr& scene);
  void DeleteScene(engine::Ref<shell::FileIcon> card, const data::ScenePtr& scene);
  // The title being typed becomes the story's name before a save; the story is saved.
  void CommitTitle();

  engine::Ref<engine::TextInput> m_title;
  engine::Ref<engine::Toggle> m_starToggle;
  std::vector<engine::Ref<engine::RawImage>> m_characterImages;
  engine::Ref<engine::Element> m_sceneFolder;
  engine::Prefab m_sceneCardTemplate;
  data::StoryPtr m_story;
  std::vector<engine::Ref<shell::FileIcon>> m_sceneCards;
  std::optional<SceneEntryPair> m_lastOpenedScene;

  bool m_castOpen = false;       // the character choice is on top: save its changes on return
  engine::Subscription m_away;   // per showing
};

}  // namespace library
