/*
 * Turns a command kind into an open popup and carries its edits to one block. OpenArguments picks
 * the template, makes the popup under the manager's own element, listens for its Done and only
 * then hands it the block. From there edits run from the panel straight to the block's SetInt and
 * SetString, without passing through the manager. Close undoes all of this and raises Closed last.
 */
#include "code/ArgumentPopupManager.h"

#include <vector>

#include "code/ArgDisplay.h"
#include "engine/Tween.h"

namespace code {

using data::CommandFunction;

// --- panel -------------------------------------------------------------------------------------

void ArgumentPanel::SetCommand(CommandNode* block) {
  // Compared before the assignment overwrites the old block. Binding the same block again raises
  // no change event, but the displays below still receive it.
  const bool changed = m_command.get() != block;
  m_command = block;
  if (changed) OnCommandNodeChanged.Invoke(this, CommandChangedEventArgs{block});
  std::vector<ArgDisplay*> displays;
  element()->GetComponentsInChildren(displays, true);
  for (ArgDisplay* display : displays) display->SetCommand(block);
}

void ArgumentPanel::SetInt(const std::string& arg, int value) {
  // The block is held weakly, so an edit made after the block has gone is dropped silently.
  if (CommandNode* block = m_command.get()) block->SetInt(arg, value);
}

void ArgumentPanel::SetString(const std::string& arg, const std::string& value) {
  if (CommandNode* block = m_command.get()) block->SetString(arg, value);
}

// --- manager -----------------------------------------------------------------------------------

void ArgumentPopupManager::Bind(const Parts& parts) {
  Tint = parts.Tint;
  MovementPopup = parts.MovementPopup;
  SayPopup = parts.SayPopup;
  WaitForTimePopup = parts.WaitForTimePopup;
  SoundPopup = parts.SoundPopup;
  RepeatPopup = parts.RepeatPopup;
  VisiblePopup = parts.VisiblePopup;
  EmotePopup = parts.EmotePopup;
  BroadcastPopup = parts.BroadcastPopup;
  WaitForBroadcastPopup = parts.WaitForBroadcastPopup;
}

void ArgumentPopupManager::Awake() {
  if (Tint) Tint->SetActive(false);
}

// Null means the kind has no popup; a template that was never bound still returns a pointer, so
// the caller tests both the pointer and the prefab.
const engine::Prefab* ArgumentPopupManager::TemplateFor(CommandFunction kind) const {
  switch (kind) {
    case CommandFunction::Move: return &MovementPopup;
    case CommandFunction::Say: return &SayPopup;
    case CommandFunction::WaitForTime: return &WaitForTimePopup;
    case CommandFunction::PlaySound: return &SoundPopup;
    case CommandFunction::Repeat: return &RepeatPopup;
    case CommandFunction::Visible: return &VisiblePopup;
    case CommandFunction::Emote: return &EmotePopup;
    case CommandFunction::Broadcast: return &BroadcastPopup;
    case CommandFunction::WaitForBroadcast: return &WaitForBroadcastPopup;
    case CommandFunction::Null:
    case CommandFunction::StartOnPlay: break;
  }
  return nullptr;
}

void ArgumentPopupManager::OpenArguments(CommandNode* block, CommandFunction kind) {
  // Without a popup a tint would only darken the screen until the next tap.
  const engine::Prefab* popupTemplate = TemplateFor(kind);
  // Tested before the old popup is closed: a request that cannot open anything leaves the current
  // popup as it is.
  if (!popupTemplate || !*popupTemplate || !block) return;
  // Closing first raises Closed for the previous edit before the new popup appears.
  if (m_openPopup) Close();
  if (Tint) {
    Tint->SetActive(true);
    Tint->SetAsLastSibling();
  }
  ArgumentPanel* popup = popupTemplate->InstantiateAs<ArgumentPanel>(element());
  if (!popup) return;
  m_openPopup = popup;
  popup->element()->SetActive(true);
  engine::Tweens::PunchScale(popup->element(), POPUP_PUNCH, POPUP_PUNCH_TIME);
  m_done = popup->DoneRequested.Subscribe([this] { Close(); });
  // Bound last, so listeners to the change event run while the popup is active and IsOpen is
  // already true.
  popup->SetCommand(block);
}

void ArgumentPopupManager::Close() {
  // Remembered now because the reference is cleared before Closed is raised, so listeners find
  // IsOpen false. With nothing open, Close only hides the tint and raises no event.
  const bool wasOpen = bool(m_openPopup);
  if (ArgumentPanel* popup = m_openPopup.get()) {
    m_done.Reset();
    popup->element()->SetActive(false);  // gone from the screen and from the pointer at once
    popup->element()->Destroy();
  }
  m_openPopup = nullptr;
  if (Tint) Tint->SetActive(false);
  if (wasOpen) Closed.Invoke();
}

}  // namespace code
