#pragma once
// The input area of a drawing surface: reports a press that starts on it, its release
// (wherever the pointer then is), its movements, and the pointer entering and leaving. The
// area carries a hit graphic and a Mask, so a zoomed picture inside never covers the tool bars
// around it nor takes their taps; the graphics inside it take no pointer events.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Input.h"

namespace draw {

class CanvasInput : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerEnterHandler,
                    public engine::IPointerExitHandler,
                    public engine::IDragHandler {
 public:
  // The sender and the pointer event (screen position, movement since the last event).
  using PointerHandler = engine::Event<CanvasInput*, const engine::PointerEventData&>;

  PointerHandler OnTouchDown;
  PointerHandler OnTouchUp;
  PointerHandler OnTouchDrag;
  PointerHandler OnTouchEnter;
  PointerHandler OnTouchExit;

  // From the pointer entering the area until it leaves.
  bool PointerOverCanvas() const { return m_pointerOverCanvas; }
  // From a press on the area until its release.
  bool PointerDown() const { return m_pointerDown; }

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  // The pan tool moves the picture with the finger from its first unit of movement; the
  // brush polls the pointer and does not use drags at all.
  float DragThreshold() const override { return 0; }

  // A screen that goes away mid-press gets no release: end the press here, so a stroke is
  // kept and nothing paints without a finger when the screen comes back.
  void OnDisable() override;

 private:
  bool m_pointerOverCanvas = false;
  bool m_pointerDown = false;
  engine::PointerEventData m_lastEvent;
};

}  // namespace draw
