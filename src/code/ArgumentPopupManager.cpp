/*
 * Opens, fills and closes the popup that edits one block's arguments. OpenArguments picks a
 * template by command kind, shows the tint, makes the popup and gives it the block through
 * SetCommand, which tells the editors inside it. Their edits come back through the panel's SetInt
 * and SetString, and the popup's DoneRequested leads to Close, which raises Closed.
 */
#include "code/ArgumentPopupManager.h"

#include <vector>

#include "code/ArgDisplay.h"
#include "engine/Tween.h"

namespace code {

using data::CommandFunction;

// --- panel -------------------------------------------------------------------------------------

void ArgumentPanel::SetCommand(CommandNode* block) {
  // Compared before the assignment. Binding the same block again raises no event, though the
  // displays are still given it.
  const bool changed = m_command.get() != block;
  // Set before the event is raised, because a listener may write back while showing its value, and
  // that write has to reach the new block.
  m_command = block;
  if (changed) OnCommandNodeChanged.Invoke(this, CommandChangedEventArgs{block});
  std::vector<ArgDisplay*> displays;
  element()->GetComponentsInChildren(displays, true);
  for (ArgDisplay* display : displays) display->SetCommand(block);
}

void ArgumentPanel::SetInt(const std::string& arg, int value) {
  // The reference is weak: once the block is gone, an edit is dropped.
  if (CommandNode* block = m_command.get()) block->SetInt(arg, value);
}

void ArgumentPanel::SetString(const std::string& arg, const std::string& value) {
  if (CommandNode* block = m_command.get()) block->SetString(arg, value);
}

// --- manager -----------------------------------------------------------------------------------

void ArgumentPopupManager::Bind(const Parts& parts) {
  m_tint = parts.Tint;
  m_movementPopup = parts.MovementPopup;
  m_sayPopup = parts.SayPopup;
  m_waitForTimePopup = parts.WaitForTimePopup;
  m_soundPopup = parts.SoundPopup;
  m_repeatPopup = parts.RepeatPopup;
  m_visiblePopup = parts.VisiblePopup;
  m_emotePopup = parts.EmotePopup;
  m_broadcastPopup = parts.BroadcastPopup;
  m_waitForBroadcastPopup = parts.WaitForBroadcastPopup;
}

void ArgumentPopupManager::Awake() {
  if (m_tint) m_tint->SetActive(false);
}

// The result points at a member, so it is valid only while the manager lives. A listed kind gives
// a non-null pointer even if its prefab is empty, which is why the caller tests both.
const engine::Prefab* ArgumentPopupManager::TemplateFor(CommandFunction kind) const {
  switch (kind) {
    case CommandFunction::Move: return &m_movementPopup;
    case CommandFunction::Say: return &m_sayPopup;
    case CommandFunction::WaitForTime: return &m_waitForTimePopup;
    case CommandFunction::PlaySound: return &m_soundPopup;
    case CommandFunction::Repeat: return &m_repeatPopup;
    case CommandFunction::Visible: return &m_visiblePopup;
    case CommandFunction::Emote: return &m_emotePopup;
    case CommandFunction::Broadcast: return &m_broadcastPopup;
    case CommandFunction::WaitForBroadcast: return &m_waitForBroadcastPopup;
    case CommandFunction::Null:
    case CommandFunction::StartOnPlay: break;
  }
  return nullptr;
}

void ArgumentPopupManager::OpenArguments(CommandNode* block, CommandFunction kind) {
  // Without a popup a tint would only darken the screen until the next tap.
  const engine::Prefab* popupTemplate = TemplateFor(kind);
  if (!popupTemplate || !*popupTemplate || !block) return;
  // Closing first raises Closed for the old popup before the new one exists.
  if (m_openPopup) Close();
  if (m_tint) {
    m_tint->SetActive(true);
    // Moved last before the popup is made, so that the popup comes after it and shows on top.
    m_tint->SetAsLastSibling();
  }
  ArgumentPanel* popup = popupTemplate->InstantiateAs<ArgumentPanel>(element());
  if (!popup) return;
  m_openPopup = popup;
  popup->element()->SetActive(true);
  engine::Tweens::PunchScale(popup->element(), POPUP_PUNCH, POPUP_PUNCH_TIME);
  m_done = popup->DoneRequested.Subscribe([this] { Close(); });
  // Comes after the popup is made and active, since an editor that has not subscribed by now would
  // miss its value.
  popup->SetCommand(block);
}

void ArgumentPopupManager::Close() {
  // Read before the reference is cleared, so that closing with nothing open raises no Closed.
  const bool wasOpen = bool(m_openPopup);
  if (ArgumentPanel* popup = m_openPopup.get()) {
    m_done.Reset();
    popup->element()->SetActive(false);  // gone from the screen and from the pointer at once
    popup->element()->Destroy();
  }
  // Cleared before Closed is raised, so its listeners find IsOpen false.
  m_openPopup = nullptr;
  if (m_tint) m_tint->SetActive(false);
  if (wasOpen) Closed.Invoke();
}

}  // namespace code
