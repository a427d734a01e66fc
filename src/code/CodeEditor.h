#pragma once
// The code editor: programs one character of the open scene. A row of character buttons on
// top (one per story character with actor data), a palette of block kinds, and the code area:
// a scrolled viewport with the block stack. The blocks on screen are written back into the
// character's ActorData.commands, and the scene saved, after every step a child counts as
// done: a block dropped, added by a tap or deleted, the code cleared, a popup closed, another
// character chosen, leaving (the Back control or the back key), previewing, and when the app
// goes away.
#include <string>
#include <utility>
#include <vector>

#include "code/ArgumentPopupManager.h"
#include "code/CommandNode.h"
#include "data/DocumentModel.h"
#include "engine/Element.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/Toggle.h"
#include "engine/Tween.h"
#include "shell/Menu.h"

namespace code {

// One character button: its toggle and the picture of the character.
class CharacterCodeToggle : public engine::Component {
 public:
  struct Parts {
    engine::Toggle* Toggle = nullptr;
    engine::RawImage* CharacterImage = nullptr;
  };
  void Bind(const Parts& parts);
  engine::Toggle* GetToggle() const { return m_toggle.get(); }
  engine::RawImage* GetCharacterImage() const { return m_characterImage.get(); }

 private:
  engine::Ref<engine::Toggle> m_toggle;
  engine::Ref<engine::RawImage> m_characterImage;
};

class CodeEditor : public shell::Menu<CodeEditor> {
 public:
  static constexpr const char* TYPE_NAME = "CodeEditor";
  static constexpr float NEST_WARNING_TIME = 2;
  static constexpr engine::Vec3 NEST_WARNING_PUNCH{0.1f, 0.1f, 0.1f};
  static constexpr float NEST_WARNING_PUNCH_TIME = 0.25f;
  static constexpr float CHARACTER_INSET = 16;
  static constexpr engine::Vec2 NEW_BLOCK_POSITION{-1000, -1000};
  // A block added by a tap is scrolled into view this far inside the code area's edge.
  static constexpr float SHOW_MARGIN = 40;
  static constexpr float SHOW_TIME = 0.3f;
  static constexpr float HINT_MOVE_TIME = 1.6f;
  static constexpr float HINT_REST_TIME = 0.8f;  // at each end
  static inline const std::string SAVE_FAILED_MESSAGE = "Your program could not be saved. Please try again.";

  // Opens the editor on the character DataManager::OpenFile names (the caller sets it; the
  // argument is not used).
  static void Show(const data::Guid& guid = data::Guid());

  struct Parts {
    engine::Element* codeViewport = nullptr;
    engine::Element* commandHolder = nullptr;
    engine::ToggleGroup* characterList = nullptr;
    ArgumentPopupManager* argumentManager = nullptr;
    engine::Element* nestWarning = nullptr;
    BlockTemplates blockTemplates;      // by resource name, "Prefabs/CommandBlocks/<kind>"
    engine::Element* bin = nullptr;     // shown over the palette while a block is outside the code
    // Shown while the program is empty: a hand carrying the first palette entry into the code,
    // from `hintFrom` to `hintTo` (its anchored positions), over and over.
    engine::Element* dragHint = nullptr;
    engine::Vec2 hintFrom;
    engine::Vec2 hintTo;
  };
  void Bind(const Parts& parts);

  // --- bound by the template ---------------------------------------------------------------
  // A palette control's drag: a new block of the template's kind under the finger, laid over
  // the control `from` (when given) and held where the finger took it.
  void CreateNewCommand(const engine::Prefab& blockTemplate, const engine::Element* from = nullptr);
  // A palette control's tap: a new block at the end of the program, growing in where it went
  // (the code scrolled to it); saved as a drop is.
  void AddNewCommand(const engine::Prefab& blockTemplate);
  void OpenArguments(CommandNode* block);
  void ClearCode();      // asks first
  void ClearBlocks();    // every block off the stack at once, and the records no block shows
  void PreviewScene();   // saves, then plays the open scene
  void Back();           // saves, then closes
  // A step the child counts as done (a popup closed, say): saved, and a failed write shown.
  void SaveAfterStep();
  // Writes the blocks back and saves the scene; false when the write failed.
  bool Save();
  // The back key: closes an open popup, does nothing during a drag, otherwise Back().
  void OnBackPressed() override;

  // --- readers ---------------------------------------------------------------------------
  const data::Guid& CurrentCharacter() const { return m_currentCharacter; }
  engine::Element* CommandHolder() const { return m_commandHolder.get(); }
  engine::Element* CodeViewport() const { return m_codeViewport.get(); }
  ArgumentPopupManager* ArgumentManager() const { return m_argumentManager.get(); }
  // The block under the finger, or null.
  CommandNode* Dragged() const { return Dragging() ? m_dragged.get() : nullptr; }
  bool NestWarningShown() const { return m_nestWarning && m_nestWarning->activeSelf(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { m_away.Reset(); }
  void Update(float dt) override;

 private:
  void LoadCharacterButtons();
  void LoadCode(const data::Guid& character);
  CommandNode* CreateCommand(const engine::Prefab& blockTemplate, const data::CommandData* data, engine::Element* parent);
  const engine::Prefab* TemplateFor(data::CommandFunction kind) const;
  void ShowNestWarning();
  // The hint's next carry: from the palette into the code, a rest, and again.
  void PlayHint();
  // Scrolls the code so that `e` (in it) shows.
  void ScrollIntoView(const engine::Element* e);
  bool Dragging() const;

  engine::Ref<engine::Element> m_codeViewport;
  engine::Ref<engine::Element> m_commandHolder;
  engine::Ref<engine::ToggleGroup> m_characterList;
  engine::Ref<ArgumentPopupManager> m_argumentManager;
  engine::Ref<engine::Element> m_nestWarning;
  float m_nestWarningTimer = 0;
  data::ScenePtr m_scene;
  data::StoryPtr m_story;
  data::Guid m_currentCharacter;

  BlockTemplates m_blockTemplates;
  engine::Ref<engine::Element> m_bin;
  engine::Ref<engine::Element> m_dragHint;
  engine::Vec2 m_hintFrom;
  engine::Vec2 m_hintTo;
  engine::TweenPtr m_hintTween;  // the carry or the rest after it
  bool m_hintWanted = false;     // no block placed yet, in any program
  // Records no block shows (kinds this editor does not know, with what is nested in them),
  // saved after the blocks as they were.
  std::vector<data::CommandData> m_keptRecords;
  std::vector<std::pair<data::Guid, engine::Ref<engine::Toggle>>> m_characterToggles;
  engine::Ref<CommandNode> m_dragged;
  engine::Subscription m_away;  // per showing
};

}  // namespace code
