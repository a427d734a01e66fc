#pragma once
// Announces a press that lands on its own element and on nothing in front of it: on a popup's
// tint, a press beside the popup (on the tint itself) and not one on the popup or its controls.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"

namespace code {

class TapOutsideHandler : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Event<> OnTapOutside;

  void OnPointerDown(engine::PointerEventData& data) override;
};

}  // namespace code
