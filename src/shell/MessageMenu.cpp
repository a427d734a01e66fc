/*
 * Opens the dialog through the screen stack, then fills in the parts that Bind stored as handles.
 */
#include "shell/MessageMenu.h"

#include "shell/DialogParts.h"

namespace shell {

void MessageMenu::Bind(const Parts& parts) {
  m_box = parts.box;
  m_text = parts.text;
  m_confirmButton = parts.confirmButton;
}

void MessageMenu::Show(const std::string& message, const std::string& confirmOptionText) {
  // Must come first: Instance may be null until this creates the screen.
  Open();
  MessageMenu* menu = Instance;
  if (!menu) return;
  dialog::Punch(menu->m_box.get());
  if (menu->m_text) menu->m_text->SetText(message);
  dialog::SetButtonLabel(menu->m_confirmButton.get(), confirmOptionText);
}

}  // namespace shell
