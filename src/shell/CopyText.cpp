/*
 * Copies the field's text to Target on every change event; text already there at Awake waits for
 * the first change.
 */
#include "shell/CopyText.h"

#include "engine/TextInput.h"

namespace shell {

void CopyText::Copy() {
  auto* input = element()->GetComponent<engine::TextInput>();
  if (!input || !Target) return;
  Target->SetText(input->text());
}

void CopyText::Awake() {
  if (auto* input = element()->GetComponent<engine::TextInput>())
    m_changed = input->onValueChanged.Subscribe([this](const std::string&) { Copy(); });
}

}  // namespace shell
