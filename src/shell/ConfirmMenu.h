#pragma once
// The confirmation dialog that guards destructive actions. Each showing starts from a fresh
// dialog (it is destroyed when it closes), so its confirm button carries only that showing's
// action.
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "shell/DialogPictures.h"
#include "shell/Menu.h"

namespace shell {

class ConfirmMenu : public Menu<ConfirmMenu> {
 public:
  static constexpr const char* TYPE_NAME = "ConfirmMenu";

  // Opens the dialog with its texts. Confirming first closes the dialog (its back action),
  // then runs `confirmAction`; cancelling or the back key runs nothing. `pictures` shows what
  // the question is about (the item first), with `mark` beside it.
  static void Show(const std::string& message, const std::string& confirmOptionText,
                   const std::string& cancelOptionText, std::function<void()> confirmAction,
                   const std::vector<DialogPicture>& pictures = {}, DialogMark mark = DialogMark::Delete);

  // What the element template hands in. Each button's label is the first text element inside it.
  struct Parts {
    engine::Element* box = nullptr;
    engine::Text* text = nullptr;
    engine::Button* confirmButton = nullptr;
    engine::Button* cancelButton = nullptr;
    DialogPictures* pictures = nullptr;
  };
  void Bind(const Parts& parts);

 private:
  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Text> m_text;
  engine::Ref<engine::Button> m_confirmButton;
  engine::Ref<engine::Button> m_cancelButton;
  engine::Ref<DialogPictures> m_pictures;
  // The action of the latest showing: shown again while still open, the dialog drops the
  // earlier showing's action, so confirming runs only the latest.
  engine::Subscription m_confirmAction;
};

}  // namespace shell
