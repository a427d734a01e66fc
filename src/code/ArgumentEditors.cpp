/*
 * Connects the widgets of an argument popup to the block being edited. Bind stores the panel and
 * the argument name, then Awake subscribes in both directions: the panel's OnCommandNodeChanged
 * brings a block whose value is read and shown, and a change of the widget goes out through the
 * panel's SetInt or SetString. Bind therefore has to come before Awake, and Awake before the panel
 * is given its block, because that event is how the editors learn of it. The counter listens to a
 * text field instead, and the sound preview needs just its label and a tap.
 */
#include "code/ArgumentEditors.h"

#include <cmath>

#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace code {

// --- slider ------------------------------------------------------------------------------------

void ArgumentSlider::Bind(const Parts& parts) {
  m_panel = parts.Panel;
  m_argumentName = parts.ArgumentName;
}

void ArgumentSlider::Awake() {
  m_slider = element()->GetComponent<engine::Slider>();
  if (engine::Slider* slider = m_slider.get())
    m_changed = slider->onValueChanged.Subscribe([this](float value) {
      // Cut toward zero, not rounded: 2.9 is stored as 2 and -2.9 as -2.
      if (ArgumentPanel* panel = m_panel.get()) panel->SetInt(m_argumentName, int(std::trunc(value)));
    });
  if (ArgumentPanel* panel = m_panel.get())
    m_bound = panel->OnCommandNodeChanged.Subscribe([this](ArgumentPanel*, const CommandChangedEventArgs& e) {
      // Without a block, or when GetInt returns false, the slider stays where it is.
      int value = 0;
      if (e.commandNode && e.commandNode->GetInt(m_argumentName, value)) SetValue(value);
    });
}

// Shown without writing: a stored value outside the slider's range stays as it is until the
// child moves the slider.
void ArgumentSlider::SetValue(int value) {
  if (engine::Slider* slider = m_slider.get()) slider->SetValueWithoutNotify(float(value));
}

// --- text --------------------------------------------------------------------------------------

void ArgumentTextEntry::Bind(const Parts& parts) {
  m_panel = parts.panel;
  m_argumentName = parts.ArgumentName;
}

void ArgumentTextEntry::Awake() {
  m_input = element()->GetComponent<engine::TextInput>();
  if (engine::TextInput* input = m_input.get())
    m_changed = input->onValueChanged.Subscribe([this](const std::string& text) {
      if (ArgumentPanel* p = m_panel.get()) p->SetString(m_argumentName, text);
    });
  if (ArgumentPanel* p = m_panel.get())
    m_bound = p->OnCommandNodeChanged.Subscribe([this](ArgumentPanel*, const CommandChangedEventArgs& e) {
      std::string value;
      // When GetString returns false the field is left alone and no keyboard comes; an empty
      // string that was found goes on to both steps below.
      if (!e.commandNode || !e.commandNode->GetString(m_argumentName, value)) return;
      SetText(value);
      // Nothing said yet: the popup is there to type, so the keyboard comes without a tap.
      if (value.empty())
        if (engine::TextInput* input = m_input.get()) input->ActivateInputField();
    });
}

void ArgumentTextEntry::SetText(const std::string& text) {
  if (engine::TextInput* input = m_input.get()) input->SetText(text);
}

// --- toggles -----------------------------------------------------------------------------------

void ArgumentToggleGroup::Bind(const Parts& parts) {
  m_panel = parts.Panel;
  m_argumentName = parts.ArgumentName;
  // Awake picks each toggle's value by this type, so it has to be set first; a later change would
  // leave m_values filled for the old type.
  m_argType = parts.ArgType;
}

void ArgumentToggleGroup::Awake() {
  if (ArgumentPanel* panel = m_panel.get())
    m_bound = panel->OnCommandNodeChanged.Subscribe(
        [this](ArgumentPanel*, const CommandChangedEventArgs& e) { Bound(e.commandNode); });

  m_group = element()->GetComponent<engine::ToggleGroup>();
  std::vector<engine::Toggle*> toggles;
  // An Int choice stores the position among the toggles found here, so adding, removing or
  // reordering toggles in a popup changes what already stored numbers mean.
  element()->GetComponentsInChildren(toggles);
  data::DataManager* store = data::DataManager::Instance;
  const data::StoryPtr& story = data::DataManager::OpenStory;
  // Without an open story this is 0, and a Character group hides its toggles.
  const size_t characters = story ? story->characters.size() : 0;
  for (size_t i = 0; i < toggles.size(); ++i) {
    engine::Toggle* toggle = toggles[i];
    if (m_group) toggle->SetGroup(m_group.get());
    std::string value;
    switch (m_argType) {
      case ArgumentType::Int: break;
      case ArgumentType::String:
        if (auto* label = toggle->element()->GetComponentInChildren<engine::Text>(true)) value = label->text;
        break;
      case ArgumentType::Character: {
        // With 5 toggles and 3 characters, i = 3 and i = 4 are hidden and skipped. The skipped
        // ones come last, so the index below still equals i.
        if (i >= characters) {
          toggle->element()->SetActive(false);
          continue;
        }
        const data::Guid id = story->characters[i];
        value = id.ToString();
        auto* picture = toggle->element()->GetComponentInChildren<engine::RawImage>(true);
        // A null store gives a null character, so the GetTexture call below needs no check of its
        // own. Without a texture the picture keeps what it had.
        if (data::CharacterPtr character = store ? store->GetCharacter(id) : nullptr; character && picture)
          if (engine::TexturePtr frame = store->GetTexture(character->frames[0])) picture->texture = frame;
        break;
      }
    }
    // The three vectors gain one entry each per kept toggle, so one index fits them; an Int toggle
    // adds an empty string to hold its place. The listener captures the index because a reference
    // into m_values would dangle once the vector grows.
    const int index = int(m_toggles.size());
    m_toggles.emplace_back(toggle);
    m_values.push_back(value);
    m_toggled.push_back(toggle->onValueChanged.Subscribe([this, index](bool on) {
      ArgumentPanel* panel = m_panel.get();
      if (!on || !panel) return;  // turning a toggle off writes nothing
      switch (m_argType) {
        case ArgumentType::Int: panel->SetInt(m_argumentName, index); break;
        case ArgumentType::String: panel->SetString(m_argumentName, m_values[size_t(index)]); break;
        case ArgumentType::Character: SetCharacter(m_values[size_t(index)]); break;
      }
    }));
  }
}

// A broadcast pair always has the character being programmed at its other end.
void ArgumentToggleGroup::SetCharacter(const std::string& guidText) {
  ArgumentPanel* panel = m_panel.get();
  if (!panel) return;
  panel->SetString(m_argumentName, guidText);
  // For "From", the chosen GUID goes to From and OpenFile to To; for "To" it is the other way
  // round.
  panel->SetString(m_argumentName == "From" ? "To" : "From", data::DataManager::OpenFile.ToString());
}

void ArgumentToggleGroup::Bound(CommandNode* block) {
  if (!block) return;
  // Int values are matched by position, the other two types by text. When the block's getter
  // returns false, the toggles stay as they were.
  if (m_argType == ArgumentType::Int) {
    int value = 0;
    if (block->GetInt(m_argumentName, value)) SetToggleState(value);
    return;
  }
  std::string value;
  if (!block->GetString(m_argumentName, value)) return;
  if (m_argType == ArgumentType::Character) {
    // The count feeds the log line and has no part in the choice.
    int active = 0;
    for (auto& t : m_toggles) active += t && t->element()->activeInHierarchy() ? 1 : 0;
    engine::Log::Info("num toggles:" + std::to_string(active));
  }
  SetToggleState(value);
}

// The one that turns on raises its change like a tap, writing the value it stands for.
void ArgumentToggleGroup::SetToggleState(int value) {
  // On first, then off, so the chosen toggle is already on when the others go off: for value 2
  // among 4 toggles, 2 goes on, then 0, 1 and 3 go off. A number with no toggle turns none on, and
  // since an off change writes nothing, the stored number remains.
  for (size_t i = 0; i < m_toggles.size(); ++i)
    if (engine::Toggle* t = m_toggles[i].get(); t && int(i) == value) t->SetIsOn(true);
  for (size_t i = 0; i < m_toggles.size(); ++i)
    if (engine::Toggle* t = m_toggles[i].get(); t && int(i) != value) t->SetIsOn(false);
}

// An empty value matches no toggle, not even one whose label was empty or absent, so nothing is
// turned on.
void ArgumentToggleGroup::SetToggleState(const std::string& value) {
  for (size_t i = 0; i < m_toggles.size(); ++i)
    if (engine::Toggle* t = m_toggles[i].get(); t && m_values[i] == value && !value.empty()) t->SetIsOn(true);
  for (size_t i = 0; i < m_toggles.size(); ++i)
    if (engine::Toggle* t = m_toggles[i].get(); t && (m_values[i] != value || value.empty())) t->SetIsOn(false);
}

// --- counter -----------------------------------------------------------------------------------

void CharacterCounter::Bind(const Parts& parts) {
  m_inputField = parts.InputField;
  m_fillImage = parts.FillImage;
}

void CharacterCounter::Awake() {
  if (engine::TextInput* input = m_inputField.get())
    m_changed = input->onValueChanged.Subscribe([this](const std::string& text) { Count(text); });
}

void CharacterCounter::Count(const std::string& text) {
  engine::TextInput* input = m_inputField.get();
  engine::Image* fill = m_fillImage.get();
  if (!input || !fill) return;
  // Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx): "né" is 6E C3
  // A9, where A9 & C0 is 80, so it counts as 2. With a limit of 20 the bar is filled to 0.1.
  int characters = 0;
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
  // No limit: nothing to fill against.
  fill->fillAmount = input->characterLimit > 0 ? float(characters) / float(input->characterLimit) : 0.0f;
}

// --- sound -------------------------------------------------------------------------------------

void SoundPreview::Bind(const Parts& parts) { m_audioSource = parts.AudioSource; }

void SoundPreview::Awake() {
  // Read once: a label changed after Awake does not change the sound.
  if (auto* label = element()->GetComponentInChildren<engine::Text>(true)) m_soundName = label->text;
}

void SoundPreview::OnPointerClick(engine::PointerEventData&) {
  data::DataManager* store = data::DataManager::Instance;
  if (!store) return;
  engine::AudioClipPtr clip = store->GetAudioClip(m_soundName);
  if (!clip) return;
  // The bound player comes first; without one the clip still plays, through the engine's general
  // call.
  if (engine::SoundPlayer* player = m_audioSource.get()) player->PlayOneShot(clip);
  else engine::Audio::PlayOneShot(clip);
}

}  // namespace code
