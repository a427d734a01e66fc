#pragma once
// Argument popups: tapping a block's argument opens the popup of its kind over a tint, made
// fresh from the kind's template, which edits the block's arguments through its SetInt and
// SetString, so the block's displays follow every change at once. At most one popup is open;
// the popup holds its block weakly.
#include <string>

#include "code/CommandNode.h"
#include "data/DocumentModel.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Prefab.h"

namespace code {

class ArgumentPanel;

struct CommandChangedEventArgs {
  CommandNode* commandNode = nullptr;  // the newly bound block
};

// The root of every popup: the block being edited.
class ArgumentPanel : public engine::Component {
 public:
  engine::Event<ArgumentPanel*, const CommandChangedEventArgs&> OnCommandNodeChanged;
  // The popup's own way out (its Check button): the manager closes it.
  engine::Event<> DoneRequested;

  // Binds the popup to `block`: the editors show its values, the displays follow it.
  void SetCommand(CommandNode* block);
  CommandNode* Command() const { return m_command.get(); }
  void SetInt(const std::string& arg, int value);
  void SetString(const std::string& arg, const std::string& value);
  void Done() { DoneRequested.Invoke(); }

 private:
  engine::Ref<CommandNode> m_command;
};

class ArgumentPopupManager : public engine::Component {
 public:
  static constexpr engine::Vec3 POPUP_PUNCH{0.1f, 0.2f, 0};
  static constexpr float POPUP_PUNCH_TIME = 0.2f;

  struct Parts {
    engine::Element* Tint = nullptr;
    engine::Prefab MovementPopup;
    engine::Prefab SayPopup;
    engine::Prefab WaitForTimePopup;
    engine::Prefab SoundPopup;
    engine::Prefab RepeatPopup;
    engine::Prefab VisiblePopup;
    engine::Prefab EmotePopup;
    engine::Prefab BroadcastPopup;
    engine::Prefab WaitForBroadcastPopup;
  };
  void Bind(const Parts& parts);

  // After a popup closed (the editor saves the edit).
  engine::Event<> Closed;

  // Opens the popup of `kind` for `block`. A kind without arguments (StartOnPlay, Null) has no
  // popup and shows nothing, not even the tint.
  void OpenArguments(CommandNode* block, data::CommandFunction kind);
  void Close();
  bool IsOpen() const { return bool(m_openPopup); }
  ArgumentPanel* OpenPopup() const { return m_openPopup.get(); }

  void Awake() override;  // the tint starts hidden

 private:
  const engine::Prefab* TemplateFor(data::CommandFunction kind) const;

  engine::Ref<engine::Element> m_tint;
  engine::Prefab m_movementPopup;
  engine::Prefab m_sayPopup;
  engine::Prefab m_waitForTimePopup;
  engine::Prefab m_soundPopup;
  engine::Prefab m_repeatPopup;
  engine::Prefab m_visiblePopup;
  engine::Prefab m_emotePopup;
  engine::Prefab m_broadcastPopup;
  engine::Prefab m_waitForBroadcastPopup;
  engine::Ref<ArgumentPanel> m_openPopup;
  engine::Subscription m_done;  // the open popup's Check
};

}  // namespace code
