#pragma once
// Mirrors the text input field on the same element into another text element as it is typed
// (for example a title shown elsewhere while it is being edited).
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Text.h"

namespace shell {

class CopyText : public engine::Component {
 public:
  engine::Ref<engine::Text> Target;

  // Target's text := the current text of the field on this element.
  void Copy();

  // Binds Copy to the field's change event.
  void Awake() override;

 private:
  engine::Subscription m_changed;
};

}  // namespace shell
