/*
 * Tints a control's graphic from its base colour and interactable state. Setters used before Awake
 * only store their values; Awake then settles the graphic and base colour and draws the first
 * look.
 */
#include "engine/Selectable.h"

#include "engine/Element.h"

namespace engine {

void Selectable::Awake() {
  if (!targetGraphic && element()) targetGraphic = element()->GetComponent<Graphic>();
  if (!m_hasBase && targetGraphic) m_baseColor = targetGraphic->color;
  m_hasBase = true;
  m_awake = true;
  Refresh();
}

void Selectable::SetInteractable(bool value) {
  if (m_interactable == value) return;
  m_interactable = value;
  // Must come before Refresh, so that an override draws from the cleared pointer state.
  if (!value) ResetPointerState();
  if (m_awake) Refresh();
}

void Selectable::SetBaseColor(Color32 color) {
  if (m_hasBase && m_baseColor == color) return;
  m_baseColor = color;
  m_hasBase = true;
  if (m_awake) Refresh();
}

void Selectable::Refresh() { Tint(m_interactable ? Color32::White() : disabledColor); }

void Selectable::Tint(Color32 state) {
  if (Graphic* g = targetGraphic.get()) g->color = Multiply(m_baseColor, state);
}

}  // namespace engine
