/*
 * Puts a message into the dialog: Bind keeps the template's parts, and the static Show opens the
 * screen and then fills those parts in.
 */
#include "shell/MessageMenu.h"

#include "shell/DialogParts.h"

namespace shell {

void MessageMenu::Bind(const Parts& parts) {
  m_box = parts.box;
  m_text = parts.text;
  m_confirmButton = parts.confirmButton;
  m_pictures = parts.pictures;
}

void MessageMenu::Show(const std::string& message, const std::string& confirmOptionText,
                       const std::vector<DialogPicture>& pictures) {
  Open();
  // Read only after Open; if there is still no instance, nothing is filled in.
  MessageMenu* menu = Instance;
  if (!menu) return;
  dialog::Punch(menu->m_box.get());
  if (menu->m_text) menu->m_text->SetText(message);
  if (menu->m_pictures) menu->m_pictures->Show(pictures, DialogMark::No);
  dialog::SetButtonLabel(menu->m_confirmButton.get(), confirmOptionText);
}

}  // namespace shell
