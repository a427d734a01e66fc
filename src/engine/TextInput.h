#pragma once
// One-line text field. A tap focuses it and starts the platform's text input (the on-screen
// keyboard on phones); typed text is appended up to characterLimit characters (UTF-8 code
// points; 0 = no limit), raising onValueChanged. Return, a tap elsewhere or the back key ends
// the edit, raising onEndEdit with the text.
#include <string>

#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Text.h"

namespace engine {

class TextInput : public Component, public IPointerClickHandler {
 public:
  ~TextInput() override;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  int characterLimit = 0;
  bool interactable = true;
  Ref<Text> textComponent;   // shows the text
  Ref<Text> placeholder;     // shown while the text is empty

  const std::string& text() const { return m_text; }
  void SetText(const std::string& t);              // cut to the limit; notifies when changed
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return m_focused; }
  void ActivateInputField();
  void DeactivateInputField();  // ends the edit (raises onEndEdit) when focused

  void OnPointerClick(PointerEventData&) override;
  void Update(float dt) override;
  void OnDisable() override;

  static TextInput* Focused();

 private:
  void Refresh();
  std::string m_text;
  bool m_focused = false;
  float m_caretTime = 0;
};

}  // namespace engine
