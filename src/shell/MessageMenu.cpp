#include "shell/MessageMenu.h"

#include "shell/DialogParts.h"

namespace shell {

void MessageMenu::Bind(engine::Element* box, engine::Text* text, engine::Button* confirmButton) {
  m_box = box;
  m_text = text;
  m_confirmButton = confirmButton;
}

void MessageMenu::Show(const std::string& message, const std::string& confirmOptionText) {
  Open();
  MessageMenu* menu = Instance;
  if (!menu) return;
  dialog::Punch(menu->m_box.get());
  if (menu->m_text) menu->m_text->SetText(message);
  dialog::SetButtonLabel(menu->m_confirmButton.get(), confirmOptionText);
}

}  // namespace shell
