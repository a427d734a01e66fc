#pragma once
// What the dialogs share: the spring of the box when a dialog appears and the button labels.
#include <string>

#include "engine/Button.h"
#include "engine/Element.h"
#include "engine/Text.h"
#include "engine/Tween.h"

namespace shell::dialog {

constexpr float PUNCH = 0.1f;
constexpr float PUNCH_DURATION = 0.25f;
constexpr int PUNCH_VIBRATO = 10;
constexpr float PUNCH_ELASTICITY = 1;

inline void Punch(engine::Element* box) {
  if (box) engine::Tweens::PunchScale(box, {PUNCH, PUNCH, PUNCH}, PUNCH_DURATION, PUNCH_VIBRATO, PUNCH_ELASTICITY);
}

// A button's label is the first text element inside it.
inline void SetButtonLabel(engine::Button* button, const std::string& label) {
  if (!button) return;
  if (auto* text = button->element()->GetComponentInChildren<engine::Text>(true)) text->SetText(label);
}

}  // namespace shell::dialog
