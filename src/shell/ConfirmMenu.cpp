/*
 * Fills the confirmation dialog for one question and ties its confirm button to that question's
 * action. Opening comes first because it supplies the live instance that the texts, pictures and
 * labels are then written to.
 */
#include "shell/ConfirmMenu.h"

#include "shell/DialogParts.h"

namespace shell {

void ConfirmMenu::Bind(const Parts& parts) {
  m_box = parts.box;
  m_text = parts.text;
  m_confirmButton = parts.confirmButton;
  m_cancelButton = parts.cancelButton;
  m_pictures = parts.pictures;
}

void ConfirmMenu::Show(const std::string& message, const std::string& confirmOptionText,
                       const std::string& cancelOptionText, std::function<void()> confirmAction,
                       const std::vector<DialogPicture>& pictures, DialogMark mark) {
  Open();
  ConfirmMenu* menu = Instance;
  if (!menu) return;
  dialog::Punch(menu->m_box.get());
  if (menu->m_text) menu->m_text->SetText(message);
  if (menu->m_pictures) menu->m_pictures->Show(pictures, mark);
  dialog::SetButtonLabel(menu->m_confirmButton.get(), confirmOptionText);
  dialog::SetButtonLabel(menu->m_cancelButton.get(), cancelOptionText);
  if (menu->m_confirmButton) {
    engine::Ref<ConfirmMenu> self = menu;
    // Closing comes before the action because the stack closes only its top screen: an action that
    // opened a screen first would leave this dialog stuck beneath it.
    menu->m_confirmAction = menu->m_confirmButton->onClick.Subscribe([self, confirmAction] {
      if (self) self->OnBackPressed();
      if (confirmAction) confirmAction();
    });
  }
}

}  // namespace shell
