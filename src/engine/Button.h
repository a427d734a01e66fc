#pragma once
// Button: raises onClick on a click. While pressed, its target graphic takes pressedColor and
// the element shrinks a little (a child's finger needs to see the press). Selected (the current
// tool of a tool bar): selectedColor, and selectedMark shown. Not interactable: disabledColor
// and no clicks. State changes go through the setters (see Selectable).
#include "engine/Event.h"
#include "engine/Input.h"
#include "engine/Selectable.h"

namespace engine {

class Button : public Selectable,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  Event<> onClick;
  Color32 normalColor = Color32::White();
  Color32 pressedColor{210, 210, 210, 255};
  Color32 selectedColor = Color32::White();
  Ref<Element> selectedMark;    // optional: shown while selected
  float pressedScale = 0.94f;

  bool IsSelected() const { return m_selected; }
  void SetSelected(bool selected);

  void OnDisable() override;
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerClick(PointerEventData&) override;
  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;

 protected:
  void Refresh() override;
  void ResetPointerState() override;

 private:
  void Unscale();
  bool m_selected = false;
  bool m_pressed = false;  // pointer went down on the button and is still held
  bool m_inside = false;   // pointer is over the button
  bool m_scaled = false;
  Vec3 m_normalScale{1, 1, 1};
};

}  // namespace engine
