#pragma once
// Button: raises onClick on a click. While pressed, its target graphic takes pressedColor and
// the element shrinks a little (a child's finger needs to see the press). Not interactable:
// disabledColor and no clicks.
#include "engine/Event.h"
#include "engine/Graphic.h"
#include "engine/Input.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  Event<> onClick;
  bool interactable = true;
  Ref<Graphic> targetGraphic;   // tinted by state; defaults to the element's own graphic
  Color32 normalColor = Color32::White();
  Color32 pressedColor{210, 210, 210, 255};
  Color32 disabledColor{200, 200, 200, 140};
  float pressedScale = 0.94f;

  void SetInteractable(bool value);

  void Awake() override;
  void OnDisable() override;
  void Update(float dt) override;  // picks up `interactable` set directly
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerClick(PointerEventData&) override;
  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;

 private:
  void Refresh();
  void Unscale();
  bool m_pressed = false;  // pointer went down on the button and is still held
  bool m_inside = false;   // pointer is over the button
  bool m_scaled = false;
  Vec3 m_normalScale{1, 1, 1};
  // The graphic's own colour, which the state colour multiplies, and the last colour written;
  // a colour set by other code since is taken as the new own colour.
  Color32 m_baseColor = Color32::White();
  Color32 m_written;
  bool m_hasWritten = false;
  bool m_lastInteractable = true;
};

}  // namespace engine
