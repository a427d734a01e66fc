#pragma once
// A control that darkens while pressed and announces the start of a drag, so a screen can
// create something under the finger (a block from the palette, a character from its slot).
// It takes the drag itself, so a scroll view around it does not scroll instead; the drag
// starts after the display's physical threshold (about 2 mm), so a wobbling tap stays a tap.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Object.h"

namespace code {

class DragHandler : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerExitHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler {
 public:
  static constexpr float PRESSED_SHADE = 0.8f;

  engine::Event<> BeginDrag;
  engine::Ref<engine::Graphic> graphic;   // its element's graphic; may be absent
  engine::Color32 graphicColor = engine::Color32::White();

  void Awake() override;  // remembers the graphic and its colour
  void OnDisable() override;  // switched off mid-press: no dark face left behind

  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;
  void OnBeginDrag(engine::PointerEventData&) override;
  void OnDrag(engine::PointerEventData&) override {}

 private:
  void Paint(engine::Color32 color);
};

}  // namespace code
