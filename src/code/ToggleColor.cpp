#include "code/ToggleColor.h"

namespace code {

void ToggleColor::Awake() {
  m_toggle = element()->GetComponent<engine::Toggle>();
  m_graphic = element()->GetComponent<engine::Graphic>();
  if (engine::Toggle* toggle = m_toggle.get())
    m_changed = toggle->onValueChanged.Subscribe([this](bool on) { Changed(on); });
}

void ToggleColor::Changed(bool on) {
  const engine::Color32 color = on ? onColor : offColor;
  engine::Toggle* toggle = m_toggle.get();
  // The toggle tints its own picture from its base colour (its disabled look, say) and would
  // overwrite a colour written straight into the graphic.
  if (toggle && m_graphic && toggle->targetGraphic == m_graphic.get())
    toggle->SetBaseColor(color);
  else if (engine::Graphic* graphic = m_graphic.get())
    graphic->color = color;
}

}  // namespace code
