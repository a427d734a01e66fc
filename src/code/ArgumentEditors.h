#pragma once
// The editing parts of an argument popup, each bound by name to one argument of the popup's
// block: a slider for a number, a text field for words, a group of toggles whose choices are
// numbers, labels or the story's characters; and two companions, the counter bar under a text
// field and the sound a label stands for.
//
// Opening a popup changes no value: the slider shows the block's number without writing (a
// stored number outside its range stays as it is until the child moves it); the field and the
// toggles write back only the value they were shown. A character choice also sets the other
// end of the broadcast to the character being programmed.
#include <string>
#include <vector>

#include "code/ArgumentPopupManager.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Slider.h"
#include "engine/SoundPlayer.h"
#include "engine/TextInput.h"
#include "engine/Toggle.h"

namespace code {

// One int argument on the slider of its own element; the slider's range and whole-number
// setting bound what can be stored.
class ArgumentSlider : public engine::Component {
 public:
  struct Parts {
    ArgumentPanel* Panel = nullptr;
    std::string ArgumentName;
  };
  void Bind(const Parts& parts);
  void SetValue(int value);

  void Awake() override;

 private:
  engine::Ref<ArgumentPanel> m_panel;
  std::string m_argumentName;
  engine::Ref<engine::Slider> m_slider;
  engine::Subscription m_changed, m_bound;
};

// One string argument in the text field of its own element; every keystroke writes.
class ArgumentTextEntry : public engine::Component {
 public:
  struct Parts {
    ArgumentPanel* panel = nullptr;
    std::string ArgumentName;
  };
  void Bind(const Parts& parts);
  void SetText(const std::string& text);

  void Awake() override;

 private:
  engine::Ref<engine::TextInput> m_input;
  engine::Ref<ArgumentPanel> m_panel;
  std::string m_argumentName;
  engine::Subscription m_changed, m_bound;
};

// One argument chosen among the active toggles of the toggle group on its own element.
class ArgumentToggleGroup : public engine::Component {
 public:
  enum class ArgumentType {
    Int = 0,        // toggle i stands for the int i
    String = 1,     // a toggle stands for the text of its label (its first text element)
    Character = 2,  // toggle i stands for story character i, as the GUID's text
  };
  struct Parts {
    ArgumentPanel* Panel = nullptr;
    std::string ArgumentName;
    ArgumentType ArgType = ArgumentType::Int;
  };
  void Bind(const Parts& parts);
  // Turns on the toggle that stands for the value and every other off.
  void SetToggleState(int value);
  void SetToggleState(const std::string& value);

  void Awake() override;

 private:
  void SetCharacter(const std::string& guidText);
  void Bound(CommandNode* block);

  engine::Ref<ArgumentPanel> m_panel;
  std::string m_argumentName;
  ArgumentType m_argType = ArgumentType::Int;
  engine::Ref<engine::ToggleGroup> m_group;
  std::vector<engine::Ref<engine::Toggle>> m_toggles;  // the active ones, in order
  std::vector<std::string> m_values;                   // what each stands for (String, Character)
  std::vector<engine::Subscription> m_toggled;
  engine::Subscription m_bound;
};

// Fills a bar by the share of the field's character limit that the text takes.
class CharacterCounter : public engine::Component {
 public:
  struct Parts {
    engine::TextInput* InputField = nullptr;
    engine::Image* FillImage = nullptr;
  };
  void Bind(const Parts& parts);

  void Awake() override;

 private:
  void Count(const std::string& text);

  engine::Ref<engine::TextInput> m_inputField;
  engine::Ref<engine::Image> m_fillImage;
  engine::Subscription m_changed;
};

// Plays the sound its label names when tapped.
class SoundPreview : public engine::Component, public engine::IPointerClickHandler {
 public:
  struct Parts {
    engine::SoundPlayer* AudioSource = nullptr;
  };
  void Bind(const Parts& parts);
  const std::string& SoundName() const { return m_soundName; }

  void Awake() override;
  void OnPointerClick(engine::PointerEventData&) override;

 private:
  std::string m_soundName;
  engine::Ref<engine::SoundPlayer> m_audioSource;
};

}  // namespace code
