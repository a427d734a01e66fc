#pragma once
// Slider: a value in [minValue, maxValue] picked by pressing or dragging along the element
// (left to right, or bottom to top). The fill element stretches from the start to the value;
// the handle element sits at the value, within its parent (the slider, or a slide area inset in
// it, over which the pointer then picks the value). Templates set the range fields before the slider wakes;
// later changes go through SetRange, which keeps the value inside.
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Selectable.h"

namespace engine {

class Slider : public Selectable, public IPointerDownHandler, public IDragHandler, public IBeginDragHandler {
 public:
  enum class Direction { LeftToRight, BottomToTop };

  Event<float> onValueChanged;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<Element> fillRect;    // anchors set from the value
  Ref<Element> handleRect;  // anchors set from the value

  float value() const { return m_value; }
  float normalizedValue() const;
  void SetValue(float v);               // clamped (with wholeNumbers: to a whole number inside); notifies
  void SetValueWithoutNotify(float v);
  void SetRange(float min, float max);  // the value is clamped into it quietly

  void OnEnable() override;
  void OnPointerDown(PointerEventData&) override;
  void OnBeginDrag(PointerEventData&) override;
  void OnDrag(PointerEventData&) override;

 private:
  void Set(float v, bool notify);
  void SetFromPointer(Vec2 canvasPoint);
  void UpdateVisuals();
  float m_value = 0;
};

}  // namespace engine
