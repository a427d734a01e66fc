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

namespace engine {

class DragHandler : public Component,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerExitHandler,
                    public IBeginDragHandler,
                    public IDragHandler {
 public:
  static constexpr float PRESSED_SHADE = 0.8f;

  Event<> BeginDrag;
  Ref<Graphic> graphic;   // its element's graphic; may be absent
  Color32 graphicColor = Color32::White();

  void Awake() override;  // remembers the graphic and its colour
  void OnDisable() override;  // switched off mid-press: no dark face left behind

  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;
  void OnBeginDrag(PointerEventData&) override;
  void OnDrag(PointerEventData&) override {}

 private:
  void Paint(Color32 color);
};

}  // namespace engine
