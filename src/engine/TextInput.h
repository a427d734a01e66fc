#pragma once
// One-line text field. A tap focuses it and starts the platform's text input (the on-screen
// keyboard on phones); typing appends while the text is shorter than characterLimit (UTF-8
// code points; 0 = no limit), raising onValueChanged. Input routing hands the focused field
// each piece of text and each Backspace in the order they came, however many in one frame.
// The limit stops typing only: a longer text set by code (a stored name) is kept whole.
// Return, a tap elsewhere or the back key ends the edit, raising onEndEdit with the text; the
// back key that ends an edit goes no further (input routing gives it to the focused field
// first).
// A keyboard that composes words (an on-screen one, an input method) shows the word being
// composed at the caret, underlined, before it is committed: the text itself (what
// onValueChanged hands on and screens save) takes it only when typed. A composition still open
// when the edit ends is kept as typed.
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Selectable.h"
#include "engine/Text.h"

namespace engine {

class TextInput : public Selectable, public IPointerClickHandler {
 public:
  ~TextInput() override;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  Event<> onFull;  // typing met characterLimit: what was typed did not all go in
  int characterLimit = 0;
  Ref<Text> textComponent;   // shows the text
  Ref<Text> placeholder;     // shown while the text is empty
  // How much room is left under characterLimit: `room` is shown while the text is edited, and
  // of `roomMarks` the first are shown, one for each share of the limit still free (a share
  // is the limit over the number of marks; a share partly free counts), the rest hidden.
  Ref<Element> room;
  std::vector<Ref<Element>> roomMarks;

  const std::string& text() const { return m_text; }
  void SetText(const std::string& t);              // notifies when changed
  void SetTextWithoutNotify(const std::string& t);
  bool isFocused() const { return m_focused; }
  void ActivateInputField();
  void DeactivateInputField();  // ends the edit (raises onEndEdit) when focused
  // A key for the edit, while focused: typed text (UTF-8) appended, or the last letter taken.
  void Type(const std::string& utf8);
  void Backspace();  // while composing, takes the last letter of the composition
  // The keyboard's composition so far, replacing the one before; empty: it was cancelled.
  void Compose(const std::string& utf8);
  const std::string& composition() const { return m_composition; }
  // Where the fields a tap would start editing lie (world rectangles): the browser's page gives
  // its keyboard within the touch itself where one lands.
  static std::vector<Rect> EditableRects();

  void OnPointerClick(PointerEventData&) override;
  void OnEnable() override;
  void Update(float dt) override;
  void OnDisable() override;

  static TextInput* Focused();

 protected:
  void Refresh() override;
  void ResetPointerState() override;  // a field switched off ends its edit

 private:
  bool CaretOn() const;
  void Change(std::string text);
  std::string m_text;
  std::string m_composition;
  bool m_focused = false;
  float m_caretTime = 0;
};

}  // namespace engine
