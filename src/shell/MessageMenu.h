#pragma once
// The message dialog that explains why an action was refused.
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "shell/DialogPictures.h"
#include "shell/Menu.h"

namespace shell {

class MessageMenu : public Menu<MessageMenu> {
 public:
  static constexpr const char* TYPE_NAME = "MessageMenu";

  // `pictures` shows what was refused (the item first, after it a "no" and what stops it).
  static void Show(const std::string& message, const std::string& confirmOptionText,
                   const std::vector<DialogPicture>& pictures = {});

  // What the element template hands in. The button's label is the first text element inside it.
  struct Parts {
    engine::Element* box = nullptr;
    engine::Text* text = nullptr;
    engine::Button* confirmButton = nullptr;
    DialogPictures* pictures = nullptr;
  };
  void Bind(const Parts& parts);

 private:
  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Text> m_text;
  engine::Ref<engine::Button> m_confirmButton;
  engine::Ref<DialogPictures> m_pictures;
};

}  // namespace shell
