#pragma once
// Announces a tap on its element: a press let go on it before it became a drag. Beside a
// DragHandler it gives a palette entry its tap, the drag's alternative for a finger that
// cannot drag.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"

namespace code {

class TapHandler : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Event<> Tapped;

  void OnPointerClick(engine::PointerEventData&) override;
};

}  // namespace code
