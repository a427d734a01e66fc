/*
 * Keeps a button's look in step with its pointer and selection state. The pointer handlers record
 * whether a press is held and whether the pointer is inside, and Refresh works out scale, mark and
 * tint from these flags. Sliding off a held button lifts the pressed look, and sliding back
 * restores it.
 */
#include "engine/Button.h"

namespace engine {

void Button::SetSelected(bool selected) {
  if (m_selected == selected) return;
  m_selected = selected;
  if (IsAwake()) Refresh();
}

void Button::ResetPointerState() {
  m_pressed = false;
  Unscale();
}

void Button::OnDisable() {
  m_pressed = false;
  m_inside = false;
  Unscale();
  Refresh();
}

// Input routing hands a button that is not interactable no events (see Selectable).
void Button::OnPointerDown(PointerEventData&) {
  m_pressed = true;
  m_inside = true;
  Refresh();
}

void Button::OnPointerUp(PointerEventData&) {
  if (!m_pressed) return;
  m_pressed = false;
  Refresh();
}

void Button::OnPointerClick(PointerEventData&) {
  if (isActiveAndEnabled()) onClick.Invoke();
}

void Button::OnPointerEnter(PointerEventData&) {
  if (m_inside) return;
  m_inside = true;
  if (m_pressed) Refresh();
}

void Button::OnPointerExit(PointerEventData&) {
  if (!m_inside) return;
  m_inside = false;
  if (m_pressed) Refresh();
}

void Button::Unscale() {
  if (!m_scaled) return;
  m_scaled = false;
  if (Element* e = element()) e->localScale = m_normalScale;
}

void Button::Refresh() {
  const bool down = IsInteractable() && m_pressed && m_inside;
  if (Element* e = element()) {
    // The normal scale is saved only on the step into the pressed look, so a repeated Refresh
    // cannot shrink the button twice: 1 becomes 0.94, not 0.94 * 0.94.
    if (down && !m_scaled) {
      m_normalScale = e->localScale;
      e->localScale = Vec3(m_normalScale.x * pressedScale, m_normalScale.y * pressedScale, m_normalScale.z);
      m_scaled = true;
    } else if (!down) {
      Unscale();
    }
  }
  if (Element* mark = selectedMark.get()) mark->SetActive(m_selected);
  Tint(!IsInteractable() ? disabledColor : down ? pressedColor : m_selected ? selectedColor : normalColor);
}

}  // namespace engine
