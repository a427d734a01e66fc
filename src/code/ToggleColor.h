#pragma once
// Colours the picture of a toggle by its state: onColor while on, offColor while off. The
// colour follows the first change; until then the template's colour stays.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/Toggle.h"

namespace code {

class ToggleColor : public engine::Component {
 public:
  engine::Color32 onColor = engine::Color32::White();
  engine::Color32 offColor = engine::Color32::White();

  void Awake() override;  // finds the toggle and the graphic of its own element

 private:
  void Changed(bool on);
  engine::Ref<engine::Toggle> m_toggle;
  engine::Ref<engine::Graphic> m_graphic;
  engine::Subscription m_changed;
};

}  // namespace code
