#include "shell/ConfirmMenu.h"

#include "shell/DialogParts.h"

namespace shell {

void ConfirmMenu::Bind(engine::Element* box, engine::Text* text, engine::Button* confirmButton, engine::Button* cancelButton) {
  m_box = box;
  m_text = text;
  m_confirmButton = confirmButton;
  m_cancelButton = cancelButton;
}

void ConfirmMenu::Show(const std::string& message, const std::string& confirmOptionText,
                       const std::string& cancelOptionText, std::function<void()> confirmAction) {
  Open();
  ConfirmMenu* menu = Instance;
  if (!menu) return;
  dialog::Punch(menu->m_box.get());
  if (menu->m_text) menu->m_text->SetText(message);
  dialog::SetButtonLabel(menu->m_confirmButton.get(), confirmOptionText);
  dialog::SetButtonLabel(menu->m_cancelButton.get(), cancelOptionText);
  if (menu->m_confirmButton) {
    engine::Ref<ConfirmMenu> self = menu;
    menu->m_confirmAction = menu->m_confirmButton->onClick.Subscribe([self, confirmAction] {
      if (self) self->OnBackPressed();
      if (confirmAction) confirmAction();
    });
  }
}

}  // namespace shell
