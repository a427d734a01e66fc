#pragma once
// The message dialog that explains why an action was refused.
#include <string>

#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Object.h"
#include "engine/Text.h"
#include "shell/Menu.h"

namespace shell {

class MessageMenu : public Menu<MessageMenu> {
 public:
  static constexpr const char* TYPE_NAME = "MessageMenu";

  static void Show(const std::string& message, const std::string& confirmOptionText);

  // What the element template hands in. The button's label is the first text element inside it.
  struct Parts {
    engine::Element* box = nullptr;
    engine::Text* text = nullptr;
    engine::Button* confirmButton = nullptr;
  };
  void Bind(const Parts& parts);

 private:
  engine::Ref<engine::Element> m_box;
  engine::Ref<engine::Text> m_text;
  engine::Ref<engine::Button> m_confirmButton;
};

}  // namespace shell
