/*
 * Turns the engine's pointer callbacks into flags and events, setting the flags before each event
 * so that a subscriber reading them sees the new state.
 */
#include "draw/CanvasInput.h"

namespace draw {

void CanvasInput::OnPointerDown(engine::PointerEventData& e) {
  m_lastEvent = e;
  m_pointerDown = true;
  OnTouchDown.Invoke(this, e);
}

void CanvasInput::OnPointerUp(engine::PointerEventData& e) {
  m_lastEvent = e;
  m_pointerDown = false;
  OnTouchUp.Invoke(this, e);
}

void CanvasInput::OnPointerEnter(engine::PointerEventData& e) {
  m_pointerOverCanvas = true;
  OnTouchEnter.Invoke(this, e);
}

void CanvasInput::OnPointerExit(engine::PointerEventData& e) {
  m_pointerOverCanvas = false;
  OnTouchExit.Invoke(this, e);
}

void CanvasInput::OnDrag(engine::PointerEventData& e) {
  m_lastEvent = e;
  OnTouchDrag.Invoke(this, e);
}

void CanvasInput::OnDisable() {
  m_pointerOverCanvas = false;
  // After an ordinary release the flag is already false, so no second release goes out.
  if (!m_pointerDown) return;
  m_pointerDown = false;
  OnTouchUp.Invoke(this, m_lastEvent);
}

}  // namespace draw
