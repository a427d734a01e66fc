#include "engine/Button.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic && element()) targetGraphic = element()->GetComponent<Graphic>();
  m_lastInteractable = interactable;
  Refresh();
}

void Button::SetInteractable(bool value) {
  interactable = value;
  m_lastInteractable = value;
  if (!value) {
    m_pressed = false;
    Unscale();
  }
  Refresh();
}

void Button::Update(float) {
  if (interactable != m_lastInteractable) SetInteractable(interactable);
}

void Button::OnDisable() {
  m_pressed = false;
  m_inside = false;
  Unscale();
  Refresh();
}

void Button::OnPointerDown(PointerEventData&) {
  if (!interactable) return;
  m_pressed = true;
  m_inside = true;
  Refresh();
}

void Button::OnPointerUp(PointerEventData&) {
  m_pressed = false;
  Refresh();
}

void Button::OnPointerClick(PointerEventData&) {
  if (!interactable || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
  m_inside = true;
  Refresh();
}

void Button::OnPointerExit(PointerEventData&) {
  m_inside = false;
  Refresh();
}

void Button::Unscale() {
  if (!m_scaled) return;
  m_scaled = false;
  if (Element* e = element()) e->localScale = m_normalScale;
}

void Button::Refresh() {
  bool down = interactable && m_pressed && m_inside;
  if (Element* e = element()) {
    if (down && !m_scaled) {
      m_normalScale = e->localScale;
      e->localScale = Vec3(m_normalScale.x * pressedScale, m_normalScale.y * pressedScale, m_normalScale.z);
      m_scaled = true;
    } else if (!down) {
      Unscale();
    }
  }
  Graphic* g = targetGraphic.get();
  if (!g) return;
  if (!m_hasWritten || g->color != m_written) m_baseColor = g->color;
  Color32 state = !interactable ? disabledColor : down ? pressedColor : normalColor;
  m_written = Multiply(m_baseColor, state);
  m_hasWritten = true;
  g->color = m_written;
}

}  // namespace engine
