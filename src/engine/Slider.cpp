#include "engine/Slider.h"

#include <cmath>

namespace engine {

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return Clamp((m_value - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // The range may run backwards, with minValue above maxValue, but clamping needs ordered ends.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Clamp(v, lo, hi);
  if (wholeNumbers) {
    // Rounding must not leave the range when its ends are not whole.
    float first = std::ceil(lo), last = std::floor(hi);
    // In a range of 0.4 to 2.6, 2.6 rounds to 3 and is brought back to 2. A range such as 0.2 to
    // 0.8 holds no whole number, so the value stays unrounded.
    if (first <= last) v = Clamp(std::round(v), first, last);
  }
  if (v == m_value) return;
  m_value = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(v);
}

void Slider::SetRange(float min, float max) {
  if (min == minValue && max == maxValue) return;
  minValue = min;
  maxValue = max;
  // Set returns early when the value still fits, which is why the redraw below is needed.
  Set(m_value, false);
  UpdateVisuals();  // the same value sits elsewhere in another range
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::OnPointerDown(PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnBeginDrag(PointerEventData& data) { SetFromPointer(data.position); }
void Slider::OnDrag(PointerEventData& data) { SetFromPointer(data.position); }

void Slider::SetFromPointer(Vec2 canvasPoint) {
  Element* e = element();
  if (!e) return;
  // The value follows the knob's travel: a handle in a slide area inset from the slider's ends
  // (so that the knob stays inside at both ends) is under the finger where it moves to.
  if (Element* handle = handleRect.get())
    if (Element* area = handle->parent(); area && area != e && area->IsChildOf(e)) e = area;
  Rect r = e->rect();
  Vec2 local = e->ScreenToLocal(canvasPoint);
  float t = direction == Direction::LeftToRight ? (r.width > 0 ? (local.x - r.xMin()) / r.width : 0)
                                                : (r.height > 0 ? (local.y - r.yMin()) / r.height : 0);
  Set(Lerp(minValue, maxValue, Clamp(t, 0, 1)), true);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  if (Element* fill = fillRect.get()) {
    fill->anchorMin = {0, 0};
    fill->anchorMax = direction == Direction::LeftToRight ? Vec2(n, 1) : Vec2(1, n);
  }
  if (Element* handle = handleRect.get()) {
    if (direction == Direction::LeftToRight) {
      handle->anchorMin = {n, 0};
      handle->anchorMax = {n, 1};
    } else {
      handle->anchorMin = {0, n};
      handle->anchorMax = {1, n};
    }
  }
}

}  // namespace engine
