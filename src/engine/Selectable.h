#pragma once
// Base of the controls a user operates (button, toggle, slider, text field). State is set
// through setters that return at once when nothing changes and otherwise refresh the look
// once; nothing is polled per frame. While not interactable a control shows its disabled tint
// and input routing hands it no pointer events (it still covers what lies beneath).
//
// The tint multiplies the target graphic's own colour, the base colour: the graphic's colour
// when the control wakes, or what SetBaseColor gave. Code that wants another face colour
// calls SetBaseColor; writing the graphic's colour directly is overwritten by the next refresh.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Graphic.h"
#include "engine/Object.h"

namespace engine {

class Selectable : public Component {
 public:
  Ref<Graphic> targetGraphic;   // tinted by state; the element's own graphic unless set
  Color32 disabledColor{200, 200, 200, 140};

  bool IsInteractable() const { return m_interactable; }
  void SetInteractable(bool value);

  Color32 BaseColor() const { return m_baseColor; }
  void SetBaseColor(Color32 color);

  void Awake() override;

 protected:
  // Writes the current look (the tint over the base colour). Called once per change.
  virtual void Refresh();
  // Press and hover state a control must drop when it stops being interactable.
  virtual void ResetPointerState() {}
  // The base colour multiplied by `state`, on the target graphic.
  void Tint(Color32 state);
  bool IsAwake() const { return m_awake; }

 private:
  bool m_interactable = true;
  bool m_awake = false;
  bool m_hasBase = false;
  Color32 m_baseColor = Color32::White();
};

}  // namespace engine
